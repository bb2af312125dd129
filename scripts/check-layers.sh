#!/usr/bin/env bash
# Fails when an include points up the layers, or when code that is only for Windows stands outside platform/.
set -euo pipefail
cd "$(dirname "$0")/.."

status=0
# Usage: refuse PATTERN [ALLOWED] FOLDER...; lines that match ALLOWED (an extended regular expression) are let pass.
refuse() {
    local pattern=$1 allowed=$2
    shift 2
    if grep -rnE --include='*.cpp' --include='*.h' "$pattern" "$@" | grep -vE "${allowed:-^$}"; then status=1; fi
}
includes() { echo "#include \"($1)/"; }
controls='#include "workspace/controls/'

refuse "$(includes 'platform/(data|ui)')" '' platform/system
refuse "$(includes 'platform/ui')" '' platform/data
refuse "$(includes 'dao|pictures|workspace')" '' platform
refuse "$(includes 'pictures|workspace')" '' dao
refuse "$(includes 'dao|pictures|workspace')" "$controls" workspace/controls
refuse "$(includes 'workspace')" "$controls" pictures
refuse '#include "workspace/form_main.h"' '' pictures workspace/*/
# The workbook reader stands on Qt Core and platform/system alone, so that its fuzzers need nothing else.
refuse "$(includes 'platform/(data|ui)|dao|pictures|workspace')" '#include "workspace/import/workbook/' \
    workspace/import/workbook
refuse "$(includes 'tests|bench|scripts')|Q_OS_WIN|<windows.h>" '' dao pictures workspace

((status == 0)) || echo "The lines above break the layers that ARCHITECTURE.md describes." >&2
exit $status

#!/usr/bin/env bash
# Fails when an include points up the layers, or when code that is only for Windows stands outside platform/.
set -euo pipefail
cd "$(dirname "$0")/.."

status=0
refuse() {
    local pattern=$1
    shift
    if grep -rnE --include='*.cpp' --include='*.h' "$pattern" "$@"; then status=1; fi
}
includes() { echo "#include \"($1)/"; }

refuse "$(includes 'platform/(data|ui)')" platform/system
refuse "$(includes 'platform/ui')" platform/data
refuse "$(includes 'dao|pictures|workspace')" platform
refuse "$(includes 'pictures|workspace')" dao
refuse "$(includes 'dao|pictures|workspace/[^c][a-z]*')" workspace/controls
refuse "$(includes 'workspace/[^c][a-z]*')" pictures
refuse '#include "workspace/form_main.h"' pictures workspace/*/
refuse "$(includes 'tests|bench|scripts')|Q_OS_WIN|<windows.h>" dao pictures workspace

((status == 0)) || echo "The lines above break the layers that ARCHITECTURE.md describes." >&2
exit $status

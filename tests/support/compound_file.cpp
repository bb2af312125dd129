#include "tests/support/compound_file.h"

#include <gsf/gsf.h>

namespace velmark::test {

QByteArray compoundFile(const char* streamName, const QByteArray& stream)
{
    GsfOutput* memory = gsf_output_memory_new();
    GsfOutfile* root = gsf_outfile_msole_new(memory);
    GsfOutput* member = gsf_outfile_new_child(root, streamName, false);
    gsf_output_write(member, stream.size(), reinterpret_cast<const guint8*>(stream.constData()));
    for (GsfOutput* output : {member, GSF_OUTPUT(root)}) {
        gsf_output_close(output);
        g_object_unref(output);
    }
    QByteArray file(reinterpret_cast<const char*>(gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memory))),
                    gsf_output_size(memory));
    g_object_unref(memory);
    return file;
}

} // namespace velmark::test

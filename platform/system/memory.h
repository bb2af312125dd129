#pragma once

namespace velmark {

/// Hands freed memory back to the system where the allocator would keep it, as it does after a large load and sort.
void releaseFreedMemory();

} // namespace velmark

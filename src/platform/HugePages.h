#pragma once
// Documents of tens of megabytes live in a few big buffers. On Linux, first touching memory
// costs a page fault every 4 KB; with transparent huge pages for the allocator's memory it
// costs one every 2 MB, which makes opening, analysing and saving large documents markedly
// faster.

namespace ql {

// Call first thing in main, before any thread starts. The allocator reads its switch only at
// start, so the process starts itself again once with it set; the switch is then taken out
// of the environment so that programs started later do not inherit it. Does nothing when the
// user has set allocator switches of their own, or when starting again fails.
void restartWithHugePages(char** argv);

} // namespace ql

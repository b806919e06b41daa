#pragma once
// Scratch paths removed when the process is ended by SIGINT or SIGTERM (files first, then
// folders), as they would be at a normal end. Signals that were not at their default action
// when the first path was registered (ignored under nohup, or handled) are left alone.
#include <QString>

namespace ql {

// A slot for keepOnSignal, or -1 when the path cannot be covered (too long, no slot left):
// it is then removed at the normal end only.
int removeOnSignal(const QString& path, bool folder = false);
// The path is no longer removed on a signal (it is gone, or its owner removes it).
void keepOnSignal(int slot);

} // namespace ql

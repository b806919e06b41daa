/*
 * One single-byte code page: its number, its name, and the characters of its upper 128 bytes.
 */
#pragma once
#include <QtGlobal>

namespace ql {

struct CodePageTable {
    int number;
    const char* name;
    char16_t upper[128];
};

extern const CodePageTable kCodePageTables[];
extern const int kCodePageTableCount;

} // namespace ql

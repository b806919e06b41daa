#pragma once
// Small helpers of table tests, header-only so that every test executable can use them.
#include "core/Error.h"

#include <QString>
#include <cctype>
#include <functional>
#include <gtest/gtest.h>
#include <string>

// The message of the ql::Error that f throws, or "(no error)".
inline QString errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const ql::Error& e) {
        return e.text();
    }
    return QStringLiteral("(no error)");
}

// The name of a parameterized case for gtest: the case's name field with every character
// other than a letter or a digit made '_'.
struct CaseName {
    template <class Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& info) const
    {
        std::string n = info.param.name;
        for (char& c : n) {
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        }
        return n;
    }
};

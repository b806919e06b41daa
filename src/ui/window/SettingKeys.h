#pragma once
// Every key of settings.ini, each spelt once: the reading at start and the commands that store
// a change name the same constant.
#include "platform/IniFile.h"

#include <QString>

namespace ql {

struct SettingKey {
    const char* section;
    const char* name;
};

namespace setting {
inline constexpr SettingKey Textcolor{"Settings", "Textcolor"};
inline constexpr SettingKey Backgroundcolor{"Settings", "Backgroundcolor"};
inline constexpr SettingKey Fontname{"Settings", "Fontname"};
inline constexpr SettingKey Fontsize{"Settings", "Fontsize"};
inline constexpr SettingKey Fontstyle{"Settings", "Fontstyle"};
inline constexpr SettingKey WordWrap{"Options", "WordWrap"};
inline constexpr SettingKey AlwaysOnTop{"Options", "AlwaysOnTop"};
inline constexpr SettingKey StatusBar{"Options", "StatusBar"};
inline constexpr SettingKey Alphabet{"Options", "Alphabet"};
} // namespace setting

inline QString readSetting(const IniFile& ini, SettingKey key)
{
    return ini.ReadString(QString::fromLatin1(key.section), QString::fromLatin1(key.name));
}

inline void writeSetting(IniFile& ini, SettingKey key, const QString& value)
{
    ini.WriteString(QString::fromLatin1(key.section), QString::fromLatin1(key.name), value);
}

} // namespace ql

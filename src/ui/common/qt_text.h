// Engine bytes (CP932) to and from Qt strings, through iconv (Qt's own codecs miss some
// CP932 characters).
#pragma once

#include <QString>
#include <string>

#include "core/sjis.h"

namespace vxq::ui {

inline QString ToQt(const std::string& cp932) { return QString::fromStdString(ToUtf8(cp932)); }
inline std::string FromQt(const QString& text) { return ToSjis(text.toStdString()); }

}  // namespace vxq::ui

// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/legacy_text.h"

#include "lang/code_page.h"

#include <QLineEdit>
#include <QSettings>

#include <algorithm>

namespace zt {

namespace {
constexpr const char* kRadioTextsSetting = "texts/radioCodePage";
}

QString FromLegacy(const AppState& app, std::string_view bytes) {
    return QString::fromStdString(DecodeLegacy(bytes, app.RadioCodePage()));
}

std::string ToLegacy(const AppState& app, const QString& text, std::size_t width) {
    const char* cp = app.RadioCodePage();
    return std::string(FitLegacyWidth(EncodeLegacy(text.toStdString(), cp), width, cp));
}

void LimitLegacyWidth(QLineEdit* box, const AppState& app, std::size_t width) {
    QObject::connect(box, &QLineEdit::textChanged, box, [box, &app, width](const QString& text) {
        const QString kept = FromLegacy(app, ToLegacy(app, text, width));
        if (kept == text)
            return;
        const int cursor = std::min<int>(box->cursorPosition(), static_cast<int>(kept.size()));
        box->setText(kept);
        box->setCursorPosition(cursor);
    });
}

void LoadRadioTextCode(AppState& app) {
    const int code = QSettings().value(kRadioTextsSetting, 0).toInt();
    app.RadioTextCode = static_cast<std::int16_t>(code == 1 || code == 2 ? code : 0);
}

void KeepRadioTextCode(AppState& app, int code) {
    app.RadioTextCode = static_cast<std::int16_t>(code == 2 ? 2 : 1);
    QSettings().setValue(kRadioTextsSetting, app.RadioTextCode);
}

bool HoldsNonAsciiTexts(const SettingsRecord& s) {
    auto high = [](const auto& text) {
        const std::string raw = text.raw();
        return std::any_of(raw.begin(), raw.end(),
                           [](char c) { return static_cast<unsigned char>(c) > 0x7F; });
    };
    return std::any_of(s.GroupNames.begin(), s.GroupNames.end(), high) ||
           std::any_of(s.Options.EmbeddedMessage.begin(), s.Options.EmbeddedMessage.end(), high);
}

} // namespace zt

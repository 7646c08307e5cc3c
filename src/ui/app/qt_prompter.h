// SPDX-License-Identifier: GPL-3.0-or-later
// Message boxes of the program: every question and message of the core and the windows.
#pragma once

#include "util/prompter.h"

#include <functional>
#include <string>

class QMessageBox;
class QWidget;

namespace zt {

class QtPrompter : public Prompter {
  public:
    explicit QtPrompter(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }
    // Where the title of a box without one of its own comes from at the time it is shown (the
    // program's name in the current language); unset, the application's display name.
    void setDefaultTitle(std::function<std::string()> title) { defaultTitle_ = std::move(title); }
    // Where the texts of buttons that say what they do come from (the current language file);
    // unset or empty, English.
    void setLangText(std::function<std::string(int)> text) { langText_ = std::move(text); }
    Answer ask(const std::string& text, Icon icon, Buttons buttons, const std::string& title = {}) override;
    // The box's Details part holds `details`.
    Answer askWithDetails(const std::string& text, const std::string& details, Icon icon,
                          Buttons buttons) override;
    // Called with each box just before it is shown (tests look at it and close it).
    void setBeforeShow(std::function<void(QMessageBox&)> f) { beforeShow_ = std::move(f); }

  private:
    QWidget* parent_;
    std::function<std::string()> defaultTitle_;
    std::function<std::string(int)> langText_;
    std::function<void(QMessageBox&)> beforeShow_;
    Answer show(const std::string& text, const std::string& details, Icon icon, Buttons buttons,
                const std::string& title);
};

} // namespace zt

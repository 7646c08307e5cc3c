// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt_prompter.h"

#include "common/label_rows.h"
#include "link/link_engine_ids.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>

namespace zt {

Answer QtPrompter::ask(const std::string& text, Icon icon, Buttons buttons, const std::string& title) {
    return show(text, {}, icon, buttons, title);
}

Answer QtPrompter::askWithDetails(const std::string& text, const std::string& details, Icon icon,
                                  Buttons buttons) {
    return show(text, details, icon, buttons, {});
}

Answer QtPrompter::show(const std::string& text, const std::string& details, Icon icon, Buttons buttons,
                        const std::string& title) {
    QMessageBox box(parent_);
    box.setText(QString::fromStdString(text));
    if (!details.empty())
        box.setDetailedText(QString::fromStdString(details).replace("\r\n", "\n"));
    const std::string fallback = defaultTitle_ ? defaultTitle_() : std::string();
    box.setWindowTitle(!title.empty()      ? QString::fromStdString(title)
                       : !fallback.empty() ? QString::fromStdString(fallback)
                                           : QApplication::applicationDisplayName());
    switch (icon) {
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Icon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case Icon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case Icon::None:
        break;
    }
    switch (buttons) {
    case Buttons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Buttons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case Buttons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case Buttons::RetryCancel:
        box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel);
        break;
    case Buttons::TryAgainStop: {
        const auto text = [this](int id, const char* english) {
            const std::string t = langText_ ? langText_(id) : std::string();
            return QString::fromStdString(t.empty() ? english : t);
        };
        box.addButton(QMessageBox::Retry)->setText(text(link_ids::kTextTryAgain, "&Try Again"));
        box.addButton(QMessageBox::Cancel)->setText(text(link_ids::kTextStop, "&Stop"));
        box.setDefaultButton(QMessageBox::Retry);
        break;
    }
    }
    // A box is as wide as its text, and the window manager cuts a longer title short: the box
    // is made wide enough for its whole title (the program's name is long in some languages).
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(CaptionWidth(&box), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    if (beforeShow_)
        beforeShow_(box);
    switch (box.exec()) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Retry:
        return Answer::Retry;
    default:
        return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    }
}

} // namespace zt

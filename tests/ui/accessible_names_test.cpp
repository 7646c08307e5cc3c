// SPDX-License-Identifier: GPL-3.0-or-later
// Every control the keyboard reaches has a name a screen reader can say: the main window with
// every child window it opens, and the dialogs of the Model, Settings and Program menus and the
// first-run window, in English and in Chinese. A control is walked when it takes the focus with
// Tab and is shown, or sits on a page of a tab or stacked widget that the user can turn to.
#include "app/frm_main.h"
#include "app/frm_model_info.h"
#include "channels/frm_habits.h"
#include "common/command_ids.h"
#include "editor_fixture.h"
#include "lang/frm_set_language.h"
#include "link/frm_pass_word.h"
#include "link/frm_set_comm.h"
#include "link/load_frm_link.h"

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QStackedWidget>
#include <QTest>

#include <memory>

using namespace zt;

namespace {

// Shown, or hidden only as a page of a stacked widget (a tab the user can turn to).
bool Reachable(const QWidget* w, const QWidget* top) {
    for (const QWidget* p = w; p != nullptr && p != top; p = p->parentWidget()) {
        if (p->isHidden() && qobject_cast<const QStackedWidget*>(p->parentWidget()) == nullptr)
            return false;
    }
    return true;
}

// What names a control for a screen reader. A list is named by its own accessible name or by its
// label (the label whose buddy it is, reported as its "labelled by" relation): on Linux the
// accessibility interface gives a list's shown entry as its name, so that is not counted.
QString NameOf(QWidget* w) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    if (a == nullptr)
        return {};
    if (qobject_cast<QComboBox*>(w) == nullptr)
        return a->text(QAccessible::Name).trimmed();
    if (!w->accessibleName().trimmed().isEmpty())
        return w->accessibleName().trimmed();
    for (const auto& [label, relation] : a->relations(QAccessible::Label))
        if (label != nullptr && !label->text(QAccessible::Name).trimmed().isEmpty())
            return label->text(QAccessible::Name).trimmed();
    return {};
}

// The controls of `top` that Tab reaches and that have no accessible name, each as
// "window/object name (class)".
QStringList Unnamed(QWidget* top, int* walked) {
    QStringList out;
    for (QWidget* w : top->findChildren<QWidget*>()) {
        if ((w->focusPolicy() & Qt::TabFocus) == 0 || w->focusProxy() != nullptr || !Reachable(w, top))
            continue;
        // The text box inside an editable list or a spin box is the list's own.
        if (qobject_cast<QComboBox*>(w->parentWidget()) || qobject_cast<QAbstractSpinBox*>(w->parentWidget()))
            continue;
        ++*walked;
        if (NameOf(w).isEmpty()) {
            const QWidget* win = w->window();
            QString where = win->objectName();
            for (const QWidget* p = w->parentWidget(); p != nullptr && p != win; p = p->parentWidget())
                if (p->inherits("zt::EditorWindow") || p->inherits("zt::FormDialog")) {
                    where = p->objectName();
                    break;
                }
            out << QString("%1/%2 (%3)").arg(where, w->objectName(), w->metaObject()->className());
        }
    }
    return out;
}

} // namespace

class AccessibleNamesTest : public QObject, public zt::test::EditorFixture {
    Q_OBJECT

    void walk(int language) {
        QVERIFY(dir->isValid());
        start(language);
        // Every window the menus and the tree open, all at once in the main window.
        for (std::size_t i = 0; i < static_cast<std::size_t>(Win::Count); ++i)
            QVERIFY2(w->ShowChildWindow(Name(static_cast<Win>(i))) != nullptr,
                     WindowName(static_cast<Win>(i)));
        QApplication::processEvents();
        int walked = 0;
        QStringList unnamed = Unnamed(w.get(), &walked);

        // The dialogs of the Model, Settings and Program menus and the first-run window.
        const auto noPorts = [] { return QList<SerialPortEntry>{}; };
        std::vector<std::unique_ptr<QWidget>> dialogs;
        dialogs.push_back(std::make_unique<FrmSetComm>(*app, nullptr, noPorts));
        dialogs.push_back(std::make_unique<LoadFrmLink>(*app, nullptr, noPorts));
        dialogs.push_back(std::make_unique<FrmSetLanguage>(*app));
        dialogs.push_back(std::make_unique<FrmModelInfo>(*app));
        dialogs.push_back(std::make_unique<FrmHabits>(*app));
        dialogs.push_back(std::make_unique<FrmPassWord>(*app, "12"));
        for (auto& d : dialogs) {
            d->show();
            QApplication::processEvents();
            unnamed << Unnamed(d.get(), &walked);
        }
        qInfo("language %d: %d controls walked, %d without a name", language, walked,
              static_cast<int>(unnamed.size()));
        QVERIFY(walked > 100);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join("\n")));
    }

  private slots:
    void init() { setUpApp(); }
    void cleanup() { w.reset(); }

    void everyControlHasANameInEnglish() { walk(1); }
    void everyControlHasANameInChinese() { walk(2); }
};

QTEST_MAIN(AccessibleNamesTest)
#include "accessible_names_test.moc"

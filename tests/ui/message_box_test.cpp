// SPDX-License-Identifier: GPL-3.0-or-later
// The program's message boxes as a user meets them: buttons that say what they do in the language
// of the moment, a Details part that holds the whole list, and a box wide enough for its title.
#include "app/app_state.h"
#include "app/qt_prompter.h"
#include "common/label_rows.h"
#include "files/app_settings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace zt;

namespace {

// What a shown box held, read once it is on the screen.
struct Seen {
    QStringList buttons;
    QString detailed;
    int width = 0;
    int captionWidth = 0;
};
int shown = 0; // boxes shown in this run, numbering the screenshots

// Shows a box with `prompter`, reads it, and presses the button whose text is `press`.
Answer Show(QtPrompter& prompter, Seen& seen, const QString& press,
            const std::function<Answer(QtPrompter&)>& ask) {
    prompter.setBeforeShow([&](QMessageBox& box) {
        QTimer::singleShot(0, &box, [&box, &seen, press] {
            for (QAbstractButton* b : box.buttons())
                seen.buttons << b->text();
            seen.detailed = box.detailedText();
            seen.width = box.width();
            seen.captionWidth = CaptionWidth(&box);
            if (const QString shots = qEnvironmentVariable("ZT_SCREENSHOTS"); !shots.isEmpty())
                box.grab().save(QString("%1/box-%2.png").arg(shots).arg(++shown));
            // "" presses the only button.
            for (QAbstractButton* b : box.buttons())
                if (b->text() == press || (press.isEmpty() && box.buttons().size() == 1))
                    b->click();
        });
    });
    return ask(prompter);
}

} // namespace

class MessageBoxTest : public QObject {
    Q_OBJECT

    AppState app;

    void language(int code) {
        app.ProgramDir = ZT_PROGRAM_DIR;
        SelectLanguage(app, code);
    }

  private slots:
    // The question about a block the radio does not store: Try Again and Stop, in both languages,
    // each giving its own answer.
    void tryAgainAndStopSayWhatTheyDo_data() {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("again");
        QTest::addColumn<QString>("stop");
        QTest::newRow("English") << 1 << "&Try Again"
                                 << "&Stop";
        QTest::newRow("Chinese") << 2 << QString::fromUtf8("重试(&T)") << QString::fromUtf8("停止(&S)");
    }
    void tryAgainAndStopSayWhatTheyDo() {
        QFETCH(int, lang);
        QFETCH(QString, again);
        QFETCH(QString, stop);
        language(lang);
        QtPrompter prompter;
        prompter.setLangText([this](int id) { return app.LangText(id); });
        const auto ask = [](QtPrompter& p) {
            return p.ask("question", Icon::Question, Buttons::TryAgainStop);
        };
        Seen seen;
        QCOMPARE(Show(prompter, seen, again, ask), Answer::Retry);
        QCOMPARE(seen.buttons.size(), 2);
        QVERIFY(seen.buttons.contains(again));
        QVERIFY(seen.buttons.contains(stop));
        Seen second;
        QCOMPARE(Show(prompter, second, stop, ask), Answer::Cancel);
    }

    // The whole list is in the Details part; the message itself is only what was given as text.
    void detailsHoldTheWholeList() {
        language(1);
        QtPrompter prompter;
        std::string details = "These differ:";
        for (int ch = 1; ch <= 40; ++ch)
            details +=
                "\r\nGroup 0 CH " + std::to_string(ch) + " (channel " + std::to_string(ch) + "): frequency";
        Seen seen;
        const Answer a = Show(prompter, seen, "&Yes", [&](QtPrompter& p) {
            return p.askWithDetails("short list\r\n... and 29 more", details, Icon::Warning, Buttons::YesNo);
        });
        QCOMPARE(a, Answer::Yes);
        QCOMPARE(seen.detailed, QString::fromStdString(details).replace("\r\n", "\n"));
        QVERIFY(seen.detailed.contains("Group 0 CH 40 (channel 40): frequency"));
    }

    // A short message does not make the box narrower than its title, whose end the window
    // manager would otherwise cut ("ZT... 件").
    void aShortMessageKeepsTheWholeTitle_data() {
        QTest::addColumn<int>("lang");
        QTest::newRow("English") << 1;
        QTest::newRow("Chinese") << 2;
    }
    void aShortMessageKeepsTheWholeTitle() {
        QFETCH(int, lang);
        language(lang);
        QtPrompter prompter;
        prompter.setDefaultTitle([this] { return app.LangText(12000); });
        Seen seen;
        Show(prompter, seen, "", [](QtPrompter& p) { return p.ask("OK?", Icon::None, Buttons::Ok); });
        QVERIFY2(seen.width >= seen.captionWidth,
                 qPrintable(QString("%1 < %2").arg(seen.width).arg(seen.captionWidth)));
    }
};

QTEST_MAIN(MessageBoxTest)
#include "message_box_test.moc"

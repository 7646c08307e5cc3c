// SPDX-License-Identifier: GPL-3.0-or-later
// The Compare window: the differences from a data file as a tree, taking a channel or everything
// as one undo step each, the CSV export, keyboard names; the radio just written to (the simulated
// radio on a pseudo-terminal) lists nothing, and a write shows what it will change first.
#include "app/frm_main.h"
#include "exchange/frm_compare.h"
#include "files/app_settings.h"
#include "files/data_files.h"
#include "link/radio_link.h"
#include "model/channel_table.h"
#include "sim_radio.h"
#include "ui_test_support.h"
#include "util/file_io.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>

using namespace zt;
using zt::test::ScriptedPrompter;
using zt::test::SimRadio;

class CompareWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<AppState> app;
    std::unique_ptr<Document> doc;
    std::unique_ptr<RadioInfoRecord> info;
    std::unique_ptr<frmMain> w;
    RadioLink* link = nullptr;
    ScriptedPrompter prompter;

    FrmCompare* openCompare() {
        w->action("mnuCompare")->trigger();
        return link->compareWindow();
    }
    // Saves `copy` as the pair `name` in the scratch folder.
    QString savePair(const DocumentCopy& copy, const QString& name) {
        const PairBytes bytes = EncodePair(copy);
        const QString path = dir->filePath(name + ".dat");
        if (!WriteFileReplacing(path.toStdString(), bytes.settings) ||
            !WriteFileReplacing(dir->filePath(name + ".fre").toStdString(), bytes.channels))
            return {};
        return path;
    }
    static QTreeWidgetItem* findItem(QTreeWidget* tree, const QString& text) {
        const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }

  private slots:
    void initTestCase() {
        qRegisterMetaType<zt::LinkMode>();
        QStandardPaths::setTestModeEnabled(true);
        QApplication::setOrganizationName("ztprog-test");
        QApplication::setApplicationName("ztprog-test");
    }

    void init() {
        dir = std::make_unique<QTemporaryDir>();
        QSettings().clear();
        QDir(QString::fromStdString(RadioLink::BackupsFolder())).removeRecursively();
        app = std::make_unique<AppState>();
        zt::test::PrepareTestApp(*app, *dir, prompter);
        app->versions = LoadVersionTable(std::string(ZT_PROGRAM_DIR) + "/../Version.ini");
        doc = std::make_unique<Document>();
        info = std::make_unique<RadioInfoRecord>();
        InitDocument(*app, *doc, *info);
        prompter.script.clear();
        prompter.asked.clear();
        w = std::make_unique<frmMain>(*app, *doc, *info);
        w->Form_Load();
        w->show();
        link = w->findChild<RadioLink*>(RadioLink::kName);
        QVERIFY(link != nullptr);
        doc->work.settings.Options.Features.FreqEditable = 1;
        QVERIFY(AppendChannel(*app, doc->work, 300, "28.50000"));
        w->Checkpoint();
    }
    void cleanup() { w.reset(); }

    // Another file: the tree lists its differences by section and channel with both values;
    // taking the channel is one undo step, and Undo brings the difference back.
    void takesAChannelFromAFileAsOneUndoStep() {
        DocumentCopy other = doc->work;
        DeleteChannelNo(other, 300);
        QVERIFY(AppendChannel(*app, other, 301, "28.60000"));
        other.settings.GroupNames[2] = "XY";
        const QString path = savePair(other, "other");
        QVERIFY(!path.isEmpty());

        FrmCompare* c = openCompare();
        QVERIFY(c != nullptr);
        QCOMPARE(openCompare(), c); // a second request brings the same window up
        QVERIFY(c->compareWithFile(path));
        QTreeWidget* tree = c->DifferenceTree();
        QCOMPARE(tree->headerItem()->text(2), QString("other.dat"));
        QCOMPARE(tree->topLevelItemCount(), 2); // Channels, Group Names
        QCOMPARE(tree->topLevelItem(0)->text(0), QString("Channels"));
        QTreeWidgetItem* ch301 = findItem(tree, "Group 7 CH 21 (channel 301)");
        QVERIFY(ch301 != nullptr);
        QCOMPARE(ch301->child(0)->text(0), QString("only in the second"));
        QCOMPARE(ch301->child(0)->text(2), QString("28.60000"));
        QTreeWidgetItem* name = findItem(tree, "Group 2");
        QVERIFY(name != nullptr);
        QCOMPARE(name->text(2), QString("XY"));
        QCOMPARE(c->SummaryLabel()->text(), QString("2 channels and 1 settings differ."));

        const std::size_t steps = w->undoHistory().UndoSteps();
        tree->setCurrentItem(ch301);
        QVERIFY(c->takeSelected());
        QVERIFY(FindChannel(doc->work, 301) >= 0);
        QCOMPARE(w->undoHistory().UndoSteps(), steps + 1);
        QVERIFY(!findItem(c->DifferenceTree(), "Group 7 CH 21 (channel 301)"));
        QVERIFY(findItem(c->DifferenceTree(), "Group 7 CH 20 (channel 300)"));

        w->action("mnuUndo")->trigger();
        QVERIFY(FindChannel(doc->work, 301) < 0);
        c->refresh();
        QVERIFY(findItem(c->DifferenceTree(), "Group 7 CH 21 (channel 301)"));

        // Everything at once is one step too, and nothing is left to list.
        QVERIFY(c->takeEverything());
        QCOMPARE(w->undoHistory().UndoSteps(), steps + 1);
        QVERIFY(c->differences().empty());
        QCOMPARE(c->DifferenceTree()->topLevelItemCount(), 0);
        QCOMPARE(c->SummaryLabel()->text(), QString("No differences: both hold the same."));
        QCOMPARE(doc->work.settings.GroupNames[2].trimmed(), std::string("XY"));
        w->action("mnuUndo")->trigger();
        QVERIFY(FindChannel(doc->work, 300) >= 0);
        QCOMPARE(doc->work.settings.GroupNames[2].trimmed(), doc->file.settings.GroupNames[2].trimmed());
    }

    // The list as CSV is the core's, with the file's name in the header; every control has a
    // name for keyboard and assistive use.
    void exportsCsvAndNamesEveryControl() {
        DocumentCopy other = doc->work;
        ChannelRecord& changed = Channel(other, 300);
        changed.Mode = changed.Mode == 0 ? 1 : 0;
        FrmCompare* c = openCompare();
        QVERIFY(c->compareWithFile(savePair(other, "b")));
        const QString csv = dir->filePath("diff.csv");
        QVERIFY(c->exportCsv(csv));
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const std::string expected = DifferencesAsCsv(*app, c->differences(), "This document", "b.dat");
        QCOMPARE(f.readAll().toStdString(), expected);
        QVERIFY(expected.find("Group 7 CH 20 (channel 300),AM/FM,") != std::string::npos);
        QVERIFY(c->listHtml().contains("AM/FM"));
        for (QWidget* control : c->findChildren<QWidget*>())
            if (control->focusPolicy() != Qt::NoFocus &&
                (qobject_cast<QPushButton*>(control) || qobject_cast<QCheckBox*>(control) ||
                 qobject_cast<QTreeWidget*>(control)))
                QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
        // A file that is no pair is refused with the reason, and the list stays.
        prompter.asked.clear();
        QVERIFY(!c->compareWithFile(dir->filePath("missing.dat")));
        QCOMPARE(prompter.asked.size(), std::size_t(1));
        QVERIFY(!c->differences().empty());
    }

    // In Chinese the window and the values it lists speak Chinese.
    void speaksChinese() {
        SelectLanguage(*app, 2);
        DocumentCopy other = doc->work;
        DeleteChannelNo(other, 300);
        FrmCompare* c = openCompare();
        QVERIFY(c->compareWithFile(savePair(other, "zh")));
        QCOMPARE(c->findChild<QPushButton*>("CommandFile")->text(), QString::fromUtf8("数据文件(&D)..."));
        QCOMPARE(c->DifferenceTree()->headerItem()->text(0), QString::fromUtf8("差异"));
        QCOMPARE(c->DifferenceTree()->topLevelItem(0)->text(0), QString::fromUtf8("信道"));
        QVERIFY(findItem(c->DifferenceTree(), QString::fromUtf8("仅在第一个中")) != nullptr);
        // A switch of language relabels the open window.
        SelectLanguage(*app, 1);
        w->Change_Language();
        QCOMPARE(c->findChild<QPushButton*>("CommandFile")->text(), QString("&Data File..."));
        QVERIFY(findItem(c->DifferenceTree(), "only in the first") != nullptr);
    }

    // A write with the radio's memory kept first says what it will change, with the counts; No
    // writes nothing. After the write the radio, read for the comparison, differs in nothing and
    // the document is as it was.
    void theRadioJustWrittenToListsNothing() {
        SimRadio sim;
        QVERIFY(sim.started());
        app->ComPortName = sim.device().toStdString();
        QVERIFY(FrmCompare::ShowChangesBeforeWriting());
        QSignalSpy spy(link, &RadioLink::ended);
        const QByteArray before = sim.dumped();
        prompter.script = {Answer::Ok, Answer::No};
        w->action("mnuWriteToRadio")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!spy.isEmpty(), 60000);
        QCOMPARE(spy.takeFirst().at(1).toBool(), false);
        const auto question =
            std::find_if(prompter.asked.begin(), prompter.asked.end(),
                         [](const std::string& t) { return t.starts_with("The write will change "); });
        QVERIFY(question != prompter.asked.end());
        QVERIFY2(question->find(" channels and ") != std::string::npos, question->c_str());
        QVERIFY(sim.count("RX write") == 0);

        prompter.script.clear();
        w->action("mnuWriteToRadio")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!spy.isEmpty(), 60000);
        QCOMPARE(spy.takeFirst().at(1).toBool(), true);
        QVERIFY(sim.dumped() != before);

        const DocumentCopy work = doc->work;
        FrmCompare* c = openCompare();
        c->findChild<QPushButton*>("CommandRadio")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!spy.isEmpty(), 60000);
        QCOMPARE(spy.takeFirst().at(1).toBool(), true);
        QTRY_COMPARE(c->SummaryLabel()->text(), QString("No differences: both hold the same."));
        QCOMPARE(c->DifferenceTree()->headerItem()->text(2), QString("Radio"));
        QVERIFY(SameCopy(doc->work, work));
        QVERIFY(!link->ReadOKTimer().isActive());
    }

  private:
    static ChannelRecord& Channel(DocumentCopy& d, int n) {
        return d.channels[static_cast<std::size_t>(FindChannel(d, n))];
    }
};

QTEST_MAIN(CompareWindowTest)
#include "compare_window_test.moc"

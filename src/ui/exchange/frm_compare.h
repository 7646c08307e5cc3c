// SPDX-License-Identifier: GPL-3.0-or-later
// The Compare window: what differs between the open document and another data file, a backup or
// the radio, as a tree (section, channel, field: this document / the other). A channel, a section
// or everything can be taken from the other side into the open document, each as one step of its
// history; the list can be printed or exported as CSV. Comparing never changes the document.
#pragma once

#include "app/app_state.h"
#include "link/backup_store.h"
#include "link/radio_image.h"
#include "model/document_compare.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QPrinter;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace zt {

class MainHost;

class FrmCompare : public QDialog {
    Q_OBJECT
  public:
    static constexpr const char* kName = "FrmCompare";
    // Whether a write that reads the radio's memory first shows what it would change (QSettings).
    static constexpr const char* kShowBeforeWriteSetting = "compare/showBeforeWrite";
    static bool ShowChangesBeforeWriting();

    FrmCompare(AppState& app, Document& doc, MainHost& main, QWidget* parent = nullptr);

    // Reads the radio's memory and hands it to `done`; set by the radio link.
    std::function<void(std::function<void(const RadioImage&)> done)> readRadio;

    // The other side: a data file pair (false, after saying why, when it cannot be read), a
    // backup's memory, or a radio's memory.
    bool compareWithFile(const QString& path);
    bool compareWithBackup(const BackupEntry& entry);
    void compareWithMemory(const RadioImage& memory, const QString& name);
    // Compares again, after the document changed.
    void refresh();
    // Takes the texts of the language now chosen (the list's words too).
    void relabel();

    // Takes the selected channel, section (or the field's channel or section) from the other side;
    // Take Everything takes all. Each is one step of the document's history.
    bool takeSelected();
    bool takeEverything();
    // Writes the list as CSV; false (after saying why) when the file cannot be written.
    bool exportCsv(const QString& path);
    // The list as rich text, and printed.
    QString listHtml() const;
    void print(QPrinter* printer) const;

    const std::vector<Difference>& differences() const { return diffs_; }
    QTreeWidget* DifferenceTree() const { return tree_; }
    QLabel* SummaryLabel() const { return summary_; }
    QCheckBox* CheckShowBeforeWrite() const { return showBefore_; }

  private:
    void retranslate();
    void fillTree();
    void updateButtons();
    bool applyTaken(bool changed);
    void chooseFile();
    void chooseBackup();
    void chooseRadio();
    void chooseExport();
    void printPreview();
    const DocumentCopy& otherSide() const;
    QString T(int id) const;

    AppState& app_;
    Document& doc_;
    MainHost& main_;
    std::optional<DocumentCopy> otherDoc_;  // a data file
    std::optional<RadioImage> otherMemory_; // a backup or the radio
    DocumentCopy radioSide_;                // the memory read over the document
    QString otherName_;
    QString otherRadioName_; // the name the radio side was given, in the language of the time
    std::vector<Difference> diffs_;

    QLabel* label_ = nullptr;
    QLabel* other_ = nullptr;
    QLabel* summary_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    QCheckBox* showBefore_ = nullptr;
    QPushButton* file_ = nullptr;
    QPushButton* backup_ = nullptr;
    QPushButton* radio_ = nullptr;
    QPushButton* take_ = nullptr;
    QPushButton* takeAll_ = nullptr;
    QPushButton* export_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* close_ = nullptr;
};

} // namespace zt

// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/frm_compare.h"

#include "common/main_host.h"
#include "files/data_files.h"
#include "link/frm_backups.h"
#include "link/radio_compare.h"
#include "link/radio_link.h"
#include "util/file_io.h"
#include "util/shown_text.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSettings>
#include <QTextDocument>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zt {

namespace {

constexpr int kTitle = 35012;
constexpr int kThisDocument = 35013;
constexpr int kDataFile = 35014;
constexpr int kBackup = 35015;
constexpr int kRadio = 35016;
constexpr int kTakeSelected = 35017;
constexpr int kTakeEverything = 35018;
constexpr int kExportCsv = 35019;
constexpr int kPrint = 35020;
constexpr int kShowBeforeWrite = 35022;
constexpr int kNoDifferences = 35023;
constexpr int kCounts = 35024;
constexpr int kComparedWith = 35028;
constexpr int kRadioName = 35029;
constexpr int kDifferences = 35030;
constexpr int kExportCaption = 35031;
constexpr int kCsvFiles = 35032;
constexpr int kNotWritten = 35033;
constexpr int kCompareWith = 35034;
constexpr int kBackupName = 35035;
constexpr int kPrintHeading = 35036;
constexpr int kClose = 9023;
constexpr int kFileNotOpened = 9002;

// What a tree item stands for.
enum Role { KindRole = Qt::UserRole, SectionRole, ChannelRole };
enum ItemKind { SectionItem, ChannelItem, FieldItem };

QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// Values from files and radios are shown with their control characters escaped.
QString Shown(const std::string& s) {
    return Q(ShownText(s));
}

QString Filled(QString text, const QString& a, const QString& b = {}) {
    text.replace("%1", a);
    return text.replace("%2", b);
}

} // namespace

bool FrmCompare::ShowChangesBeforeWriting() {
    return QSettings().value(kShowBeforeWriteSetting, true).toBool();
}

FrmCompare::FrmCompare(AppState& app, Document& doc, MainHost& main, QWidget* parent)
    : QDialog(parent), app_(app), doc_(doc), main_(main) {
    setObjectName(kName);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);

    auto* sources = new QHBoxLayout;
    label_ = new QLabel(this);
    label_->setObjectName("LabelCompareWith");
    sources->addWidget(label_);
    auto button = [this](const char* name) {
        auto* b = new QPushButton(this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    file_ = button("CommandFile");
    backup_ = button("CommandBackup");
    radio_ = button("CommandRadio");
    for (QPushButton* b : {file_, backup_, radio_})
        sources->addWidget(b);
    sources->addStretch();
    layout->addLayout(sources);

    other_ = new QLabel(this);
    other_->setObjectName("LabelOther");
    other_->setTextFormat(Qt::PlainText);
    layout->addWidget(other_);
    summary_ = new QLabel(this);
    summary_->setObjectName("LabelSummary");
    layout->addWidget(summary_);

    tree_ = new QTreeWidget(this);
    tree_->setObjectName("DifferenceTree");
    tree_->setColumnCount(3);
    tree_->setUniformRowHeights(true);
    tree_->header()->setStretchLastSection(true);
    layout->addWidget(tree_, 1);

    showBefore_ = new QCheckBox(this);
    showBefore_->setObjectName("CheckShowBeforeWrite");
    showBefore_->setChecked(ShowChangesBeforeWriting());
    connect(showBefore_, &QCheckBox::toggled, this,
            [](bool on) { QSettings().setValue(kShowBeforeWriteSetting, on); });
    layout->addWidget(showBefore_);

    auto* commands = new QHBoxLayout;
    take_ = button("CommandTake");
    takeAll_ = button("CommandTakeAll");
    export_ = button("CommandExport");
    print_ = button("CommandPrint");
    close_ = button("CommandClose");
    for (QPushButton* b : {take_, takeAll_, export_, print_})
        commands->addWidget(b);
    commands->addStretch();
    commands->addWidget(close_);
    layout->addLayout(commands);

    connect(file_, &QPushButton::clicked, this, &FrmCompare::chooseFile);
    connect(backup_, &QPushButton::clicked, this, &FrmCompare::chooseBackup);
    connect(radio_, &QPushButton::clicked, this, &FrmCompare::chooseRadio);
    connect(take_, &QPushButton::clicked, this, &FrmCompare::takeSelected);
    connect(takeAll_, &QPushButton::clicked, this, &FrmCompare::takeEverything);
    connect(export_, &QPushButton::clicked, this, &FrmCompare::chooseExport);
    connect(print_, &QPushButton::clicked, this, &FrmCompare::printPreview);
    connect(close_, &QPushButton::clicked, this, &QDialog::close);
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this] { updateButtons(); });
    // Enter on a row takes it, as the button does.
    connect(tree_, &QTreeWidget::itemActivated, this, [this] { takeSelected(); });

    retranslate();
    fillTree();
    resize(820, 560);
}

QString FrmCompare::T(int id) const {
    return Q(app_.LangText(id));
}

void FrmCompare::retranslate() {
    setWindowTitle(T(kTitle).remove('&'));
    label_->setText(T(kCompareWith));
    const std::pair<QPushButton*, int> texts[] = {
        {file_, kDataFile},          {backup_, kBackup},    {radio_, kRadio}, {take_, kTakeSelected},
        {takeAll_, kTakeEverything}, {export_, kExportCsv}, {print_, kPrint}, {close_, kClose},
    };
    for (const auto& [b, id] : texts) {
        b->setText(T(id));
        b->setAccessibleName(T(id).remove('&').remove("..."));
    }
    showBefore_->setText(T(kShowBeforeWrite));
    showBefore_->setAccessibleName(T(kShowBeforeWrite).remove('&'));
    tree_->setAccessibleName(T(kDifferences));
    summary_->setAccessibleName(T(kDifferences));
}

void FrmCompare::relabel() {
    retranslate();
    if (otherMemory_ && otherName_ == otherRadioName_)
        otherName_ = T(kRadioName);
    refresh();
}

const DocumentCopy& FrmCompare::otherSide() const {
    return otherMemory_ ? radioSide_ : *otherDoc_;
}

bool FrmCompare::compareWithFile(const QString& path) {
    LoadedPair pair;
    std::string detail;
    if (const int refused = ReadPair(QFile::encodeName(path).toStdString(), true, pair, &detail)) {
        if (app_.prompter != nullptr)
            app_.prompter->ask(app_.LangText(refused) + (detail.empty() ? "" : "\r\n" + detail),
                               Icon::Critical, Buttons::Ok);
        return false;
    }
    DocumentCopy other;
    other.settings = pair.settings;
    for (std::size_t i = 0; i < other.channels.size(); ++i)
        other.channels[i] = i < pair.channels.size() ? pair.channels[i] : ChannelRecord{};
    otherDoc_ = other;
    otherMemory_.reset();
    otherName_ = QFileInfo(path).fileName();
    refresh();
    return true;
}

bool FrmCompare::compareWithBackup(const BackupEntry& entry) {
    std::string error;
    const auto image = ReadBackupImage(entry, &error);
    if (!image) {
        if (app_.prompter != nullptr)
            app_.prompter->ask(app_.LangText(kFileNotOpened) + "\r\n" + error, Icon::Critical, Buttons::Ok);
        return false;
    }
    compareWithMemory(*image, Filled(T(kBackupName), Q(entry.date), Q(entry.time)));
    return true;
}

void FrmCompare::compareWithMemory(const RadioImage& memory, const QString& name) {
    otherMemory_ = memory;
    otherDoc_.reset();
    otherName_ = name;
    refresh();
}

void FrmCompare::refresh() {
    diffs_.clear();
    if (otherMemory_) {
        RadioSides sides;
        diffs_ = CompareWithRadio(app_, doc_.work, *otherMemory_, &sides);
        radioSide_ = std::move(sides.radio);
    } else if (otherDoc_) {
        diffs_ = CompareDocuments(app_, doc_.work, *otherDoc_);
    }
    fillTree();
}

void FrmCompare::fillTree() {
    const bool compared = otherDoc_ || otherMemory_;
    other_->setText(compared ? Filled(T(kComparedWith), otherName_) : QString());
    tree_->setHeaderLabels({T(kDifferences), T(kThisDocument), compared ? otherName_ : QString()});
    tree_->clear();
    if (compared) {
        const DifferenceCounts n = CountDifferences(diffs_);
        summary_->setText(diffs_.empty()
                              ? T(kNoDifferences)
                              : Filled(T(kCounts), QString::number(n.channels), QString::number(n.settings)));
    } else {
        summary_->clear();
    }
    QTreeWidgetItem* section = nullptr;
    QTreeWidgetItem* channel = nullptr;
    int sectionShown = -1;
    int channelShown = 0;
    for (const Difference& d : diffs_) {
        if (static_cast<int>(d.section) != sectionShown) {
            sectionShown = static_cast<int>(d.section);
            channelShown = 0;
            section = new QTreeWidgetItem(tree_, {Q(SectionTitle(app_, d.section))});
            section->setData(0, KindRole, SectionItem);
            section->setData(0, SectionRole, sectionShown);
            section->setExpanded(true);
        }
        QTreeWidgetItem* parent = section;
        if (d.section == CompareSection::Channels) {
            if (d.channel != channelShown) {
                channelShown = d.channel;
                channel = new QTreeWidgetItem(section, {Q(DifferenceWhere(app_, d))});
                channel->setData(0, KindRole, ChannelItem);
                channel->setData(0, SectionRole, sectionShown);
                channel->setData(0, ChannelRole, d.channel);
                channel->setExpanded(true);
            }
            parent = channel;
        }
        QString caption = Q(d.caption);
        if (d.kind != DifferenceKind::Field)
            caption = T(d.kind == DifferenceKind::OnlyInA ? 35004 : 35005);
        auto* item = new QTreeWidgetItem(parent, {Shown(caption.toStdString()), Shown(d.a), Shown(d.b)});
        item->setData(0, KindRole, FieldItem);
        item->setData(0, SectionRole, sectionShown);
        item->setData(0, ChannelRole, d.channel);
    }
    tree_->resizeColumnToContents(0);
    if (tree_->topLevelItemCount() > 0)
        tree_->setCurrentItem(tree_->topLevelItem(0));
    updateButtons();
}

void FrmCompare::updateButtons() {
    take_->setEnabled(tree_->currentItem() != nullptr);
    takeAll_->setEnabled(!diffs_.empty());
    export_->setEnabled(otherDoc_ || otherMemory_);
    print_->setEnabled(otherDoc_ || otherMemory_);
}

bool FrmCompare::applyTaken(bool changed) {
    if (changed)
        main_.ShowTakenChange(); // the windows show it, and it is one step of the history
    refresh();
    return changed;
}

bool FrmCompare::takeSelected() {
    const QTreeWidgetItem* item = tree_->currentItem();
    if (item == nullptr || !(otherDoc_ || otherMemory_))
        return false;
    main_.CommitAllEdits();
    const auto section = static_cast<CompareSection>(item->data(0, SectionRole).toInt());
    const int channel = item->data(0, ChannelRole).toInt();
    // A field of a channel takes its channel; a settings field its section.
    if (section == CompareSection::Channels && item->data(0, KindRole).toInt() != SectionItem)
        return applyTaken(TakeChannel(doc_.work, otherSide(), channel));
    return applyTaken(TakeSection(doc_.work, otherSide(), section));
}

bool FrmCompare::takeEverything() {
    if (!(otherDoc_ || otherMemory_))
        return false;
    main_.CommitAllEdits();
    return applyTaken(TakeEverything(doc_.work, otherSide()));
}

bool FrmCompare::exportCsv(const QString& path) {
    const std::string csv =
        DifferencesAsCsv(app_, diffs_, app_.LangText(kThisDocument), otherName_.toStdString());
    FileError error;
    if (WriteFileReplacing(QFile::encodeName(path).toStdString(),
                           std::span(reinterpret_cast<const std::uint8_t*>(csv.data()), csv.size()), &error))
        return true;
    if (app_.prompter != nullptr)
        app_.prompter->ask(app_.LangText(kNotWritten) + "\r\n" + error.text(), Icon::Warning, Buttons::Ok);
    return false;
}

QString FrmCompare::listHtml() const {
    QString html =
        "<h3>" +
        Filled(T(kPrintHeading), QFileInfo(Q(app_.DocFileName)).fileName(), otherName_).toHtmlEscaped() +
        "</h3><p>" + summary_->text().toHtmlEscaped() + "</p>";
    html += "<table border=1 cellspacing=0 cellpadding=3><tr>";
    for (const QString& h : {T(35006), T(35007), T(35008), T(kThisDocument), otherName_})
        html += "<th>" + h.toHtmlEscaped() + "</th>";
    html += "</tr>";
    for (const Difference& d : diffs_) {
        const QString field = d.kind == DifferenceKind::Field
                                  ? Q(d.caption)
                                  : T(d.kind == DifferenceKind::OnlyInA ? 35004 : 35005);
        html += "<tr>";
        for (const QString& cell : {Q(SectionTitle(app_, d.section)), Q(DifferenceWhere(app_, d)),
                                    Shown(field.toStdString()), Shown(d.a), Shown(d.b)})
            html += "<td>" + cell.toHtmlEscaped() + "</td>";
        html += "</tr>";
    }
    return html + "</table>";
}

void FrmCompare::print(QPrinter* printer) const {
    QTextDocument text;
    text.setHtml(listHtml());
    text.print(printer);
}

void FrmCompare::chooseFile() {
    const QString path = QFileDialog::getOpenFileName(this, T(kDataFile).remove('&').remove("..."), QString(),
                                                      "*.dat (*.dat *.DAT)");
    if (!path.isEmpty())
        compareWithFile(path);
}

void FrmCompare::chooseBackup() {
    const std::string folder = RadioLink::BackupsFolder();
    FrmBackups dlg(app_, BackupStore(folder).list(), QFile::decodeName(QByteArray::fromStdString(folder)),
                   this);
    dlg.chooseOnly(T(kBackup).remove("..."));
    if (dlg.exec() == QDialog::Accepted && dlg.chosen())
        compareWithBackup(*dlg.chosen());
}

void FrmCompare::chooseRadio() {
    if (!readRadio)
        return;
    main_.CommitAllEdits();
    QPointer<FrmCompare> self(this);
    readRadio([self](const RadioImage& memory) {
        if (self)
            self->compareWithMemory(memory, self->otherRadioName_ = self->T(kRadioName));
    });
}

void FrmCompare::chooseExport() {
    QString path =
        QFileDialog::getSaveFileName(this, T(kExportCaption), QString(), T(kCsvFiles) + " (*.csv)");
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += ".csv";
    exportCsv(path);
}

void FrmCompare::printPreview() {
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, this);
    preview.setObjectName("FrmPrintPreview");
    preview.setWindowTitle(T(kPrint).remove('&').remove("..."));
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { print(p); });
    preview.exec();
}

} // namespace zt

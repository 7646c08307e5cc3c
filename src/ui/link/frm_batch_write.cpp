// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/frm_batch_write.h"

#include "link/frm_pass_word.h"
#include "port_search.h"
#include "util/shown_text.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace zt {

namespace {

constexpr int kCaption = 34601;
constexpr int kFailed = 34606;
constexpr int kStop = 34607;
constexpr int kClose = 34608;
constexpr int kCount = 34609;
constexpr int kLogFailed = 34627;
constexpr int kDocument = 34628;
constexpr int kLog = 34629;
constexpr int kTime = 34649;
constexpr int kSerial = 33225;
constexpr int kResult = 34650;
constexpr int kWritten = 34651;
constexpr int kVerified = 34652;
constexpr int kFailedResult = 34653;
constexpr int kVerifyOn = 34654;
constexpr int kVerifyOff = 34655;
constexpr int kNoSerial = 34656;
constexpr int kConfirm = 34657;
constexpr int kStepWaiting = 34800;
constexpr int kStepBackupRead = 34801;
constexpr int kStepWrite = 34802;
constexpr int kStepReadBack = 34803;
constexpr int kStepFailed = 34804;
constexpr int kPorts = 34806;
constexpr int kPortsHint = 34807;
constexpr int kStart = 34808;
constexpr int kPort = 34809;
constexpr int kRadio = 34810;
constexpr int kStep = 34811;
constexpr int kProgress = 34812;
constexpr int kLastResult = 34813;
constexpr int kGoOn = 34814;
constexpr int kStopPort = 34815;
constexpr int kAdd = 34816;
constexpr int kTickOne = 34817;
constexpr int kStepEnded = 34818;
constexpr int kDevicePath = 34819;
constexpr int kReady = 34820;

constexpr int kPortRole = Qt::UserRole;

QString Fill(QString text, const QString& a1, const QString& a2 = {}, const QString& a3 = {}) {
    return text.replace("%1", a1).replace("%2", a2).replace("%3", a3);
}

QString Shown(const std::string& s) {
    return QString::fromStdString(ShownText(s));
}

} // namespace

FrmBatchWrite::FrmBatchWrite(AppState& app, Document& doc, BatchLog& log, BackupStore* backups, bool verify,
                             const std::string& password, QWidget* parent, FrmSetComm::PortLister lister)
    : QDialog(parent), app_(app), doc_(doc), log_(log), backups_(backups), verify_(verify),
      password_(password) {
    setObjectName(kName);
    setWindowTitle(T(kCaption));

    auto* layout = new QVBoxLayout(this);
    auto label = [&](const QString& text, const char* name) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        l->setTextFormat(Qt::PlainText);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        l->setWordWrap(true);
        layout->addWidget(l);
        return l;
    };
    label(T(kDocument) + " " + QFileInfo(QString::fromStdString(app.DocFileName)).fileName(),
          "LabelDocument");
    label(T(kLog) + " " + Shown(QDir::toNativeSeparators(QString::fromStdString(log.path())).toStdString()),
          "LabelLog");
    label(T(verify ? kVerifyOn : kVerifyOff), "LabelVerify");

    // The ports to tick, each with what stands in its way.
    label(T(kPortsHint), "LabelPorts");
    portList_ = new QListWidget(this);
    portList_->setObjectName("PortList");
    portList_->setAccessibleName(T(kPorts));
    layout->addWidget(portList_);
    auto* pathRow = new QHBoxLayout;
    auto* pathLabel = new QLabel(T(kDevicePath), this);
    path_ = new QLineEdit(this);
    path_->setObjectName("DevicePath");
    path_->setAccessibleName(T(kDevicePath));
    path_->setContextMenuPolicy(Qt::NoContextMenu);
    pathLabel->setBuddy(path_);
    add_ = new QPushButton(T(kAdd), this);
    add_->setObjectName("CommandAdd");
    start_ = new QPushButton(T(kStart), this);
    start_->setObjectName("CommandStart");
    start_->setDefault(true);
    pathRow->addWidget(pathLabel);
    pathRow->addWidget(path_, 1);
    pathRow->addWidget(add_);
    pathRow->addWidget(start_);
    layout->addLayout(pathRow);
    connect(add_, &QPushButton::clicked, this, [this] {
        tickPort(path_->text().trimmed());
        path_->clear();
    });
    connect(start_, &QPushButton::clicked, this, &FrmBatchWrite::Start_Click);

    table_ = new QTableWidget(0, ColCount, this);
    table_->setObjectName("PortTable");
    table_->setAccessibleName(T(kPorts));
    table_->setHorizontalHeaderLabels(
        {T(kPort), T(kRadio), T(kStep), T(kProgress), T(kLastResult), QString()});
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setSectionResizeMode(ColResult, QHeaderView::Stretch);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setTabKeyNavigation(false);
    table_->hide();
    layout->addWidget(table_, 1);

    count_ = label(QString(), "LabelCount");
    showCount({});

    list_ = new QTableWidget(0, 4, this);
    list_->setObjectName("RadioList");
    list_->setAccessibleName(T(kCaption));
    list_->setHorizontalHeaderLabels({T(kTime), T(kPort), T(kSerial), T(kResult)});
    list_->verticalHeader()->hide();
    list_->horizontalHeader()->setStretchLastSection(true);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setTabKeyNavigation(false);
    layout->addWidget(list_, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    stop_ = new QPushButton(T(kClose), this);
    stop_->setObjectName("CommandStop");
    buttons->addWidget(stop_);
    layout->addLayout(buttons);
    connect(stop_, &QPushButton::clicked, this, &FrmBatchWrite::onStop);

    fillPorts(lister ? lister() : QList<SerialPortEntry>{});
    resize(760, 560);
}

FrmBatchWrite::~FrmBatchWrite() {
    ports_.reset(); // ends the exchanges still running before the window goes
}

QString FrmBatchWrite::T(int id) const {
    return QString::fromStdString(app_.LangText(id));
}

std::string FrmBatchWrite::password() const {
    return ports_ && !ports_->password().empty() ? ports_->password() : password_;
}

void FrmBatchWrite::fillPorts(const QList<SerialPortEntry>& ports) {
    // The port of the port dialog first, ticked; then the system's ports.
    if (!app_.ComPortName.empty())
        tickPort(QString::fromStdString(app_.ComPortName));
    for (const SerialPortEntry& p : ports) {
        bool listed = false;
        for (int i = 0; i < portList_->count(); ++i)
            listed = listed || portList_->item(i)->data(kPortRole).toString() == p.name;
        if (listed)
            continue;
        const PortProblem problem = DiagnosePort(p.name.toStdString());
        QString text = p.name;
        if (!p.description.isEmpty())
            text += " (" + p.description + ")";
        text += ": " + (problem.ok()
                            ? T(kReady)
                            : QString::fromStdString(PortFaultText(app_, problem.fault, problem.detail)));
        auto* item = new QListWidgetItem(Shown(text.toStdString()), portList_);
        item->setData(kPortRole, p.name);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

void FrmBatchWrite::tickPort(const QString& name) {
    if (name.isEmpty() || ports_)
        return;
    for (int i = 0; i < portList_->count(); ++i)
        if (portList_->item(i)->data(kPortRole).toString() == name) {
            portList_->item(i)->setCheckState(Qt::Checked);
            return;
        }
    const PortProblem problem = DiagnosePort(name.toStdString());
    const QString why =
        problem.ok() ? T(kReady) : QString::fromStdString(PortFaultText(app_, problem.fault, problem.detail));
    auto* item = new QListWidgetItem(Shown((name + ": " + why).toStdString()), portList_);
    item->setData(kPortRole, name);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
}

void FrmBatchWrite::Start_Click() {
    if (ports_)
        return;
    std::vector<std::string> names;
    std::vector<std::string> devices;
    QStringList shown;
    for (int i = 0; i < portList_->count(); ++i) {
        if (portList_->item(i)->checkState() != Qt::Checked)
            continue;
        // One cable ticked twice (its name and a link to it) is one port.
        const std::string name = portList_->item(i)->data(kPortRole).toString().toStdString();
        const std::string device = ResolvedDevice(name);
        if (!device.empty() && std::find(devices.begin(), devices.end(), device) != devices.end())
            continue;
        devices.push_back(device);
        names.push_back(name);
        shown << Shown(name);
    }

    if (names.empty()) {
        if (app_.prompter)
            app_.prompter->ask(app_.LangText(kTickOne), Icon::Information, Buttons::Ok);
        return;
    }
    // The document is confirmed once, for every ticked port.
    const std::string confirm =
        Fill(T(kConfirm), QFileInfo(QString::fromStdString(app_.DocFileName)).fileName(), shown.join(", "))
            .toStdString();
    if (!app_.prompter || app_.prompter->ask(confirm, Icon::Question, Buttons::OkCancel) != Answer::Ok)
        return;
    ports_ = std::make_unique<BatchPorts>(app_, doc_, names, log_, backups_, *this);
    ports_->setVerify(verify_);
    ports_->setPassword(password_);
    portList_->setEnabled(false);
    path_->setEnabled(false);
    add_->setEnabled(false);
    start_->setEnabled(false);
    buildTable();
    stop_->setText(T(kStop));
    ports_->start();
}

void FrmBatchWrite::buildTable() {
    table_->setRowCount(ports_->size());
    for (int p = 0; p < ports_->size(); ++p) {
        for (int c = 0; c < ColCount; ++c)
            if (c != ColProgress && c != ColAction)
                table_->setItem(p, c, new QTableWidgetItem);
        setCell(p, ColPort, Shown(ports_->portName(p)));
        setCell(p, ColStep, T(kStepWaiting));
        auto* bar = new QProgressBar(table_);
        bar->setObjectName(QString("ProgressBar%1").arg(p));
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->setAccessibleName(T(kProgress) + " " + Shown(ports_->portName(p)));
        table_->setCellWidget(p, ColProgress, bar);
        auto* cell = new QWidget(table_);
        auto* box = new QHBoxLayout(cell);
        box->setContentsMargins(0, 0, 0, 0);
        auto* goOn = new QPushButton(T(kGoOn), cell);
        goOn->setObjectName(QString("CommandGoOn%1").arg(p));
        goOn->setEnabled(false);
        goOn->setAccessibleName(QString(T(kGoOn)).remove('&') + " " + Shown(ports_->portName(p)));
        auto* stop = new QPushButton(T(kStopPort), cell);
        stop->setObjectName(QString("CommandStopPort%1").arg(p));
        stop->setAccessibleName(T(kStopPort) + " " + Shown(ports_->portName(p)));

        box->addWidget(goOn);
        box->addWidget(stop);
        table_->setCellWidget(p, ColAction, cell);
        connect(goOn, &QPushButton::clicked, this, [this, p, goOn] {
            goOn->setEnabled(false);
            ports_->goOn(p);
        });
        connect(stop, &QPushButton::clicked, this, [this, p, stop, goOn] {
            stop->setEnabled(false);
            goOn->setEnabled(false);
            ports_->stop(p);
        });
    }
    troubles_.assign(static_cast<std::size_t>(ports_->size()), {});
    table_->resizeColumnsToContents();
    table_->show();
}

QPushButton* FrmBatchWrite::GoOnButton(int port) const {
    return findChild<QPushButton*>(QString("CommandGoOn%1").arg(port));
}

QPushButton* FrmBatchWrite::StopPortButton(int port) const {
    return findChild<QPushButton*>(QString("CommandStopPort%1").arg(port));
}

QProgressBar* FrmBatchWrite::PortProgress(int port) const {
    return findChild<QProgressBar*>(QString("ProgressBar%1").arg(port));
}

QString FrmBatchWrite::cell(int port, Column column) const {
    const QTableWidgetItem* item = table_->item(port, column);
    return item ? item->text() : QString();
}

void FrmBatchWrite::setCell(int port, Column column, const QString& text) {
    if (QTableWidgetItem* item = table_->item(port, column))
        item->setText(text);
}

void FrmBatchWrite::showCount(const BatchCount& c) {
    count_->setText(
        // Every radio written, and of them the ones read back and found right.
        Fill(T(kCount), QString::number(c.written + c.verified), QString::number(c.verified),
             QString::number(c.failed)));
}

void FrmBatchWrite::onStop() {
    if (!ports_ || ended_) {
        accept();
        return;
    }
    ports_->stop();
    stop_->setEnabled(false); // the radios in hand are written first
    for (int p = 0; p < ports_->size(); ++p) {
        if (QPushButton* b = GoOnButton(p))
            b->setEnabled(false);
        if (QPushButton* b = StopPortButton(p))
            b->setEnabled(false);
    }
}

void FrmBatchWrite::reject() {
    // Escape and the window's close button stop the batch; the window stays while a write runs.
    if (ports_ && !ended_) {
        onStop();
        if (!ended_)
            return;
    }
    QDialog::reject();
}

void FrmBatchWrite::phaseChanged(int port, BatchPhase phase, const BatchRadio& radio) {
    const QString serial = radio.serial.empty()
                               ? T(kNoSerial)
                               : QString::fromStdString(ShownText(radio.serial, HighBytes::Legacy));
    if (QPushButton* b = GoOnButton(port))
        b->setEnabled(phase == BatchPhase::AwaitingGoOn);
    QProgressBar* bar = PortProgress(port);
    switch (phase) {
    case BatchPhase::Waiting: {
        QString step = T(kStepWaiting);
        if (!troubles_[static_cast<std::size_t>(port)].empty())
            step += ": " + Shown(troubles_[static_cast<std::size_t>(port)]);
        setCell(port, ColStep, step);
        setCell(port, ColRadio, QString());
        if (bar)
            bar->setValue(0);
        break;
    }
    case BatchPhase::Reading:
        setCell(port, ColRadio, serial);
        setCell(port, ColStep, T(kStepBackupRead));
        break;
    case BatchPhase::Writing:
        setCell(port, ColRadio, serial);
        setCell(port, ColStep, T(kStepWrite));
        break;
    case BatchPhase::Verifying:
        setCell(port, ColStep, T(kStepReadBack));
        break;
    case BatchPhase::AwaitingGoOn:
        // The radio failed: the row says so at once, and waits for the user's word.
        setCell(port, ColRadio, serial);
        setCell(port, ColStep, T(kStepFailed));
        setCell(port, ColResult, Fill(T(kFailed), serial, Shown(radio.reason)));
        break;
    case BatchPhase::Ended:
        setCell(port, ColStep, T(kStepEnded));
        if (bar)
            bar->setValue(0);
        break;
    case BatchPhase::Idle:
        break;
    }
}

void FrmBatchWrite::portTrouble(int port, const std::string& why) {
    // Waiting still, with the reason the port cannot be opened until it opens.
    troubles_[static_cast<std::size_t>(port)] = why;
    if (ports_->phase(port) == BatchPhase::Waiting)
        setCell(port, ColStep, T(kStepWaiting) + (why.empty() ? QString() : ": " + Shown(why)));
}

void FrmBatchWrite::progress(int port, int percent) {
    if (QProgressBar* bar = PortProgress(port))
        bar->setValue(percent);
}

bool FrmBatchWrite::askPassword(int, std::string& password) {
    if (passwordDialog)
        return passwordDialog(password);
    FrmPassWord dlg(app_, password, this);
    dlg.exec();
    password = dlg.password();
    return true;
}

void FrmBatchWrite::radioDone(int port, const BatchRadio& r, const BatchCount& total, const std::string&) {
    showCount(total);
    const QString serial =
        r.serial.empty() ? T(kNoSerial) : QString::fromStdString(ShownText(r.serial, HighBytes::Legacy));
    QString result = T(r.result == BatchResult::Verified  ? kVerified
                       : r.result == BatchResult::Written ? kWritten
                                                          : kFailedResult);
    if (!r.reason.empty())
        result += ": " + Shown(r.reason);
    setCell(port, ColResult, serial + ": " + result);
    const int row = list_->rowCount();
    list_->insertRow(row);
    const QString cells[] = {QDateTime::fromSecsSinceEpoch(r.when).toString("yyyy-MM-dd HH:mm:ss"),
                             Shown(ports_->portName(port)), serial, result};
    for (int c = 0; c < 4; ++c)
        list_->setItem(row, c, new QTableWidgetItem(cells[c]));
    for (int c = 0; c < 3; ++c)
        list_->resizeColumnToContents(c);
    list_->scrollToBottom();
}

void FrmBatchWrite::portEnded(int port, const std::string&) {
    if (QPushButton* b = GoOnButton(port))
        b->setEnabled(false);
    if (QPushButton* b = StopPortButton(port))
        b->setEnabled(false);
}

void FrmBatchWrite::batchEnded(const BatchCount& total, const std::string& why) {
    ended_ = true;
    showCount(total);
    stop_->setText(T(kClose));
    stop_->setEnabled(true);
    if (!why.empty() && app_.prompter)
        app_.prompter->ask(app_.LangText(kLogFailed) + "\r\n" + why, Icon::Critical, Buttons::Ok);
}

} // namespace zt

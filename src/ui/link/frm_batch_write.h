// SPDX-License-Identifier: GPL-3.0-or-later
// The window of Program > Write to Several Radios: the user ticks the ports with a programming
// cable (each listed with what stands in its way, as Find Radio names it), confirms the document
// once, and every ticked port then writes radio after radio at the same time as the others. One
// row a port shows its radio, step, progress and last result; a failed radio waits for the user's
// word on its own row (Go On or Stop This Port) while the other ports go on. The shared counts and
// every radio done are listed below, until the user stops. The batch itself is
// link/batch_write.h, its ports platform/batch_ports.h; this window shows it and asks the user.
#pragma once

#include "batch_ports.h"
#include "link/frm_set_comm.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace zt {

class FrmBatchWrite : public QDialog, public BatchPortsHost {
    Q_OBJECT
  public:
    static constexpr const char* kName = "FrmBatchWrite";
    // The columns of the table of ports.
    enum Column { ColPort, ColRadio, ColStep, ColProgress, ColResult, ColAction, ColCount };

    // `log` is open; `backups` may be null. The ports list holds the port chosen in the port
    // dialog (ticked) and the system's ports from `lister`.
    FrmBatchWrite(AppState& app, Document& doc, BatchLog& log, BackupStore* backups, bool verify,
                  const std::string& password, QWidget* parent = nullptr,
                  FrmSetComm::PortLister lister = SystemSerialPorts);
    ~FrmBatchWrite() override;

    // The password dialog (the main window's, or a test's); false when it could not be shown.
    std::function<bool(std::string&)> passwordDialog;

    // The password a radio was last written with ("" when none was asked).
    std::string password() const;
    BatchPorts* ports() const { return ports_.get(); }

    QListWidget* PortList() const { return portList_; }
    QLineEdit* DevicePath() const { return path_; }
    QPushButton* CommandAdd() const { return add_; }
    QPushButton* CommandStart() const { return start_; }
    QTableWidget* PortTable() const { return table_; }
    QLabel* CountLabel() const { return count_; }
    QTableWidget* RadioList() const { return list_; }
    QPushButton* CommandStop() const { return stop_; }
    QPushButton* GoOnButton(int port) const;
    QPushButton* StopPortButton(int port) const;
    QProgressBar* PortProgress(int port) const;
    // The text of a cell of the table of ports.
    QString cell(int port, Column column) const;

    // Ticks or adds a port by name (tests, and the Add button with the typed path).
    void tickPort(const QString& name);
    // Start: the ticked ports, confirmed once.
    void Start_Click();

    // BatchPortsHost
    void phaseChanged(int port, BatchPhase phase, const BatchRadio& radio) override;
    void progress(int port, int percent) override;
    void portTrouble(int port, const std::string& why) override;
    bool askPassword(int port, std::string& password) override;
    void radioDone(int port, const BatchRadio& radio, const BatchCount& total,
                   const std::string& logError) override;
    void portEnded(int port, const std::string& why) override;
    void batchEnded(const BatchCount& total, const std::string& why) override;

  protected:
    void reject() override;

  private:
    QString T(int id) const;
    void fillPorts(const QList<SerialPortEntry>& ports);
    void buildTable();
    void showCount(const BatchCount& c);
    void setCell(int port, Column column, const QString& text);
    void onStop();

    AppState& app_;
    Document& doc_;
    BatchLog& log_;
    BackupStore* backups_;
    bool verify_;
    std::string password_;
    std::unique_ptr<BatchPorts> ports_;
    QListWidget* portList_ = nullptr;
    QLineEdit* path_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* start_ = nullptr;
    QTableWidget* table_ = nullptr;
    QLabel* count_ = nullptr;
    QTableWidget* list_ = nullptr;
    QPushButton* stop_ = nullptr;
    std::vector<std::string> troubles_; // why each port cannot be opened now ("" when it can)
    bool ended_ = false;
};

} // namespace zt

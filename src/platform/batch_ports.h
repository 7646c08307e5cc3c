// SPDX-License-Identifier: GPL-3.0-or-later
// One batch on several ports at once: a dealer with four cables programs four radios at a time.
// Each port runs its own BatchWriter on a thread of its own (its serial port, timers and link
// engine live there), so a port whose device vanishes or whose radio stops answering never holds
// up another. The ports share the log (each line whole), the backups store and the document as it
// was when the batch started. Everything the ports report reaches the BatchPortsHost on the thread
// that made the BatchPorts (the window's or the command line's event loop).
#pragma once

#include "link/batch_write.h"

#include <QObject>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zt {

// What the ports of a batch report, each call naming the port by its index.
class BatchPortsHost {
  public:
    virtual ~BatchPortsHost() = default;
    virtual void phaseChanged(int port, BatchPhase phase, const BatchRadio& radio) = 0;
    // Progress of the step in hand (the backup read, the write, the read-back), 0..100.
    virtual void progress(int port, int percent) {
        (void)port;
        (void)percent;
    }
    // See BatchHost::portTrouble.
    virtual void portTrouble(int port, const std::string& why) {
        (void)port;
        (void)why;
    }
    // The radio on `port` asks for its password; that port waits for the answer, the others go on.
    virtual bool askPassword(int port, std::string& password) = 0;
    // A radio is done and logged; `total` counts every port's radios. After a failed radio that
    // port waits for goOn(port) or stop(port); the other ports go on.
    virtual void radioDone(int port, const BatchRadio& radio, const BatchCount& total,
                           const std::string& logError) = 0;
    // One port has ended (stopped, or its log line could not be written: `why`).
    virtual void portEnded(int port, const std::string& why) {
        (void)port;
        (void)why;
    }
    // Every port has ended; `why` is the first reason a port ended for ("" when stopped).
    virtual void batchEnded(const BatchCount& total, const std::string& why) = 0;
};

class BatchPorts : public QObject {
    Q_OBJECT
  public:
    // `app` and `doc` are copied for every port (the document as confirmed now); `log` is open and
    // `backups` may be null; both must outlive the batch.
    BatchPorts(const AppState& app, const Document& doc, std::vector<std::string> ports, BatchLog& log,
               BackupStore* backups, BatchPortsHost& host);
    // Stops the ports that still run and waits for their threads (each ends its exchange).
    ~BatchPorts() override;

    void setVerify(bool on) { verify_ = on; }
    void setPassword(const std::string& p) { password_ = p; }
    // The echo setting port `port` starts with (the one remembered for it).
    void setStartNoEcho(int port, bool noEcho);

    // Starts every port waiting for its first radio.
    void start();
    // Ends every port, each once its radio in progress is done.
    void stop();
    // Ends one port, once its radio in progress is done.
    void stop(int port);
    // After a failed radio on `port`: that port waits for its next radio.
    void goOn(int port);

    int size() const { return static_cast<int>(ports_.size()); }
    const std::string& portName(int port) const;
    // Some port still runs.
    bool running() const;
    bool portRunning(int port) const;
    // The phase `port` last reported.
    BatchPhase phase(int port) const;
    // A stop was asked for on `port` (or on all).
    bool stopRequested(int port) const;
    BatchCount total() const;
    const BatchCount& count(int port) const;
    // The password a radio was last written with on any port ("" when none was asked).
    const std::string& password() const { return password_; }
    // The echo setting that last worked on `port` (after it ended), for remembering.
    std::optional<bool> workedNoEcho(int port) const;

  private:
    class PortThread;
    struct PortState;
    void onPhase(int port, BatchPhase phase, const BatchRadio& radio);
    void onRadioDone(int port, const BatchRadio& radio, const BatchCount& count, const std::string& logError);
    void onEnded(int port, const std::string& why, const std::string& password, std::optional<bool> noEcho);

    AppState app_;
    Document doc_;
    std::vector<std::string> ports_;
    BatchLog& log_;
    BackupStore* backups_;
    BatchPortsHost& host_;
    bool verify_ = false;
    std::string password_;
    std::string endedWhy_;
    bool started_ = false;
    std::vector<std::unique_ptr<PortState>> state_;
};

} // namespace zt

// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch_command.h"

#include "batch_ports.h"
#include "stop_signals.h"

#include "link/batch_write.h"

#include <QCoreApplication>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace zt {

namespace {

constexpr int kConfirmBatch = 34657;
constexpr int kWaiting = 34602;
constexpr int kGoOn = 34610;
constexpr int kFailedRadio = 34606;
constexpr int kLogFailed = 34627;
// The steps of a radio, as the progress line names them.
constexpr int kStepWaiting = 34800;
constexpr int kStepBackupRead = 34801;
constexpr int kStepWrite = 34802;
constexpr int kStepReadBack = 34803;
constexpr int kStepFailed = 34804;
constexpr int kStopping = 34805;
constexpr int kStepEnded = 34818;

// The command line around the batch: a line on stdout for every radio, the waiting and the
// progress on stderr, questions through the prompter (--yes answers them). The progress is one
// line redrawn in place, naming each port's step (backup read, write, read-back) and how far it is.
class CliBatchHost : public BatchPortsHost {
  public:
    CliBatchHost(const AppState& app, CliPrompter& prompter, const BatchCommandOptions& o)
        : app_(app), prompter_(prompter), options_(o), steps_(o.ports.size()) {}
    BatchPorts* ports = nullptr;

    void phaseChanged(int port, BatchPhase phase, const BatchRadio&) override {
        Step& s = steps_[static_cast<std::size_t>(port)];
        s.percent = 0;
        switch (phase) {
        case BatchPhase::Waiting:
            s.textId = kStepWaiting;
            s.fallback = "waiting";
            endBar();
            std::cerr << ShownLine(
                             app_.LangTextOr(kWaiting, "Waiting for the next radio on %1 ...", name(port)))
                      << std::endl;
            break;
        case BatchPhase::Reading:
            s.textId = kStepBackupRead;
            s.fallback = "backup read";
            break;
        case BatchPhase::Writing:
            s.textId = kStepWrite;
            s.fallback = "write";
            break;
        case BatchPhase::Verifying:
            s.textId = kStepReadBack;
            s.fallback = "read-back";
            break;
        case BatchPhase::AwaitingGoOn:
            s.textId = kStepFailed;
            s.fallback = "failed";
            break;
        case BatchPhase::Ended:
            s.textId = kStepEnded;
            s.fallback = "ended";
            break;
        case BatchPhase::Idle:
            s.textId = 0;
            break;
        }
        drawBar();
    }
    void portTrouble(int, const std::string& why) override {
        endBar();
        if (!why.empty())
            std::cerr << ShownLine(why) << std::endl;
    }
    void progress(int port, int percent) override {
        steps_[static_cast<std::size_t>(port)].percent = percent;
        drawBar();
    }
    bool askPassword(int, std::string& password) override {
        endBar();
        if (options_.password && password != *options_.password) {
            password = *options_.password;
            return true;
        }
        if (options_.interactive && !options_.password) {
            std::cerr << "Password: " << std::flush;
            std::string typed;
            if (std::getline(std::cin, typed)) {
                while (!typed.empty() && (typed.back() == ' ' || typed.back() == '\r'))
                    typed.pop_back();
                password = typed;
            }
        }
        return true;
    }
    void radioDone(int port, const BatchRadio& r, const BatchCount& count,
                   const std::string& logError) override {
        endBar();
        std::cout << BatchLogLine(r) << std::endl;
        std::cerr << count.total() << " radio" << (count.total() == 1 ? "" : "s") << ": "
                  << count.written + count.verified << " written (" << count.verified << " verified), "
                  << count.failed << " failed" << std::endl;
        if (!logError.empty() || r.result != BatchResult::Failed || ports->stopRequested(port))
            return;
        const std::string serial = r.serial.empty() ? std::string("?") : r.serial;
        const std::string failed = app_.LangTextOr(kFailedRadio, "Radio %1 failed: %2", serial, r.reason);
        const std::string where = ports->size() > 1 ? name(port) + ": " : std::string();
        // On a terminal the user decides for that port (--yes: go on) while the other ports go
        // on; a run without one (a script) goes on: the failure is in the log and on stderr, and
        // the exit status says so.
        if (!options_.interactive) {
            std::cerr << ShownLine(where + failed) << std::endl;
            ports->goOn(port);
        } else if (prompter_.ask(where + failed + "\r\n" +
                                     app_.LangTextOr(kGoOn, "Go on with the next radio?"),
                                 Icon::Question, Buttons::YesNo) == Answer::Yes)
            ports->goOn(port);
        else
            ports->stop(port);
    }
    void batchEnded(const BatchCount& c, const std::string& why) override {
        endBar();
        count = c;
        failure = why;
        QCoreApplication::exit(0);
    }
    void stopping() {
        endBar();
        std::cerr << ShownLine(
                         app_.LangTextOr(kStopping, "Stopping once the radios in progress are written."))
                  << std::endl;
    }

    BatchCount count;
    std::string failure;

  private:
    struct Step {
        int textId = 0;
        const char* fallback = "";
        int percent = 0;
    };
    std::string name(int port) const { return ShownText(ports->portName(port)); }
    std::string stepText(const Step& s) const {
        return s.textId ? app_.LangTextOr(s.textId, s.fallback) : "";
    }

    // One port: its step, a bar and the percentage. Several: each port with its step and percentage.
    void drawBar() {
        if (!options_.progressBar)
            return;
        std::string line;
        if (steps_.size() == 1) {
            const Step& s = steps_[0];
            if (s.textId != kStepBackupRead && s.textId != kStepWrite && s.textId != kStepReadBack)
                return;

            constexpr int kWidth = 40;
            std::string bar(static_cast<std::size_t>(s.percent * kWidth / 100), '#');
            bar.resize(kWidth, '.');
            char pct[8];
            std::snprintf(pct, sizeof pct, "%3d%%", s.percent);
            line = "[" + bar + "] " + pct + " " + stepText(s);
        } else {
            for (std::size_t i = 0; i < steps_.size(); ++i) {
                const Step& s = steps_[i];
                line += (i ? "  " : "") + name(static_cast<int>(i)) + " " + stepText(s);
                if (s.textId == kStepBackupRead || s.textId == kStepWrite || s.textId == kStepReadBack)
                    line += " " + std::to_string(s.percent) + "%";
            }
        }
        // The line is redrawn over itself: what is shorter than the last one is padded out.
        const std::size_t shown = line.size();
        if (line.size() < lastWidth_)
            line.resize(lastWidth_, ' ');
        lastWidth_ = shown;
        std::fprintf(stderr, "\r%s", OneLine(line).c_str());
        std::fflush(stderr);
        barShown_ = true;
    }
    void endBar() {
        if (barShown_)
            std::fputc('\n', stderr);
        barShown_ = false;
        lastWidth_ = 0;
    }
    const AppState& app_;
    CliPrompter& prompter_;
    const BatchCommandOptions& options_;
    std::vector<Step> steps_;
    bool barShown_ = false;
    std::size_t lastWidth_ = 0;
};

} // namespace

int BatchWriteCommand(AppState& app, Document& doc, CliPrompter& prompter, BackupStore* backups,
                      const BatchCommandOptions& options) {
    // The log first: one that cannot be written stops the batch before any radio is touched.
    BatchLog log;
    std::string error;
    if (!log.open(options.logPath, app.DocFileName, &error)) {
        std::cerr << "ztprog-cli: " << ShownLine(error) << '\n';
        return 1;
    }
    std::string portList;
    for (const std::string& p : options.ports)
        portList += (portList.empty() ? "" : ", ") + p;
    const std::string confirm = app.LangTextOr(
        kConfirmBatch, "Write the document %1 to every radio connected to %2?", app.DocFileName, portList);
    // On a terminal the document is confirmed once (--yes confirms it); a script confirms it by
    // asking for --repeat with its --log.
    if (options.interactive && prompter.ask(confirm, Icon::Question, Buttons::OkCancel) != Answer::Ok) {
        std::cerr << "ztprog-cli: not confirmed (use --yes): " << ShownLine(confirm) << '\n';
        return 1;
    }

    CliBatchHost host(app, prompter, options);
    BatchPorts ports(app, doc, options.ports, log, backups, host);
    host.ports = &ports;
    ports.setVerify(options.verify);
    if (options.password)
        ports.setPassword(*options.password);
    for (std::size_t i = 0; i < options.startNoEcho.size() && i < options.ports.size(); ++i)
        if (options.startNoEcho[i])
            ports.setStartNoEcho(static_cast<int>(i), *options.startNoEcho[i]);

    // Ctrl+C (or SIGTERM) ends every port once the radio in progress on it is done.
    StopSignals stopSignals([&] {
        if (!ports.running())
            return;
        for (int i = 0; i < ports.size(); ++i)
            if (ports.phase(i) == BatchPhase::Writing || ports.phase(i) == BatchPhase::Verifying) {
                host.stopping();
                break;
            }
        ports.stop();
    });
    ports.start();
    QCoreApplication::exec(); // until CliBatchHost::batchEnded
    if (options.rememberEcho)
        for (int i = 0; i < ports.size(); ++i)
            if (const auto noEcho = ports.workedNoEcho(i))
                options.rememberEcho(ports.portName(i), *noEcho);
    if (!host.failure.empty()) {
        std::cerr << "ztprog-cli: "
                  << OneLine(app.LangTextOr(kLogFailed, "The batch stopped: its log cannot be written."))
                  << ' ' << ShownLine(host.failure) << '\n';
        return 1;
    }
    return host.count.failed > 0 ? 1 : 0;
}

} // namespace zt

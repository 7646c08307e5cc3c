// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch_ports.h"

#include "port_search.h"
#include "serial_link.h"

#include "link/app_version_table.h"

#include <QMetaObject>
#include <QSemaphore>
#include <QThread>

#include <atomic>
#include <functional>
#include <mutex>
#include <utility>

namespace zt {

namespace {

// The questions a port's own copy of the program state could meet outside the batch's own
// answers: none is shown from a port's thread; each is declined.
class DecliningPrompter : public Prompter {
  public:
    Answer ask(const std::string&, Icon, Buttons buttons, const std::string& = {}) override {
        switch (buttons) {
        case Buttons::Ok:
            return Answer::Ok;
        case Buttons::YesNo:
            return Answer::No;
        default:
            return Answer::Cancel;
        }
    }
};

// A password asked on a port's thread and answered on the host's.
struct PasswordAnswer {
    std::string password;
    bool ok = false;
    QSemaphore done;
};

} // namespace

struct BatchPorts::PortState {
    std::unique_ptr<PortThread> thread;
    BatchPhase phase = BatchPhase::Idle;
    BatchCount count;
    bool running = false;
    bool stopRequested = false;
    std::optional<bool> startNoEcho;
    std::optional<bool> workedNoEcho;
};

// One port: its serial port, timers, link engine and batch, all made and run on this thread.
// Calls from the host's thread reach the batch as events of this thread's loop (post); the
// batch's reports go back as events of the host's thread.
class BatchPorts::PortThread : public QThread, public BatchHost {
  public:
    PortThread(BatchPorts& owner, int index, const AppState& app, const Document& doc, std::string password,
               std::optional<bool> startNoEcho)
        : owner_(owner), index_(index), app_(app), doc_(doc), password_(std::move(password)),
          startNoEcho_(startNoEcho) {
        app_.ComPortName = owner.ports_[static_cast<std::size_t>(index)];
        app_.prompter = &declining_;
        doc_.editor = {}; // no window of the host is redisplayed from here
    }

    // Runs `f` on this thread's batch; before the batch exists it waits for it, after it ended it
    // is dropped.
    void post(std::function<void(BatchWriter&)> f) {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (finished_)
            return;
        if (!context_) {
            pending_.push_back(std::move(f));
            return;
        }
        QMetaObject::invokeMethod(
            context_,
            [this, f = std::move(f)] {
                if (batch_)
                    f(*batch_);
            },
            Qt::QueuedConnection);
    }

    // The owner goes away: the loop ends at once and a password question waiting is given up.
    void close() {
        closing_ = true;
        const std::lock_guard<std::mutex> lock(mutex_);
        if (context_)
            QMetaObject::invokeMethod(
                context_, [this] { quit(); }, Qt::QueuedConnection);
    }

  protected:
    void run() override {
        SerialLinkPort port;
        ReasonedLinkPort reasoned(port, app_);
        SerialLinkTimer replyTimer;
        SerialLinkTimer stepTimer;
        AppVersionTable versions(app_);
        BatchWriter batch(app_, doc_, reasoned, replyTimer, stepTimer, versions, *this, owner_.log_,
                          owner_.backups_);
        AttachLinkEngine(port, replyTimer, batch);
        stepTimer.setHandler([&batch] { batch.onStepTimer(); });
        batch.setVerify(owner_.verify_);
        if (!password_.empty())
            batch.setPassword(password_);
        if (startNoEcho_)
            batch.engine().setNoEcho(*startNoEcho_);
        QObject context;
        std::vector<std::function<void(BatchWriter&)>> pending;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            context_ = &context;
            batch_ = &batch;
            pending.swap(pending_);
        }
        batch.start();
        for (auto& f : pending)
            f(batch);
        if (batch.running() && !closing_)
            exec();
        const std::lock_guard<std::mutex> lock(mutex_);
        context_ = nullptr;
        batch_ = nullptr;
        finished_ = true;
        // The batch, the engine and the port go with this frame: an exchange still running (the
        // owner went away) is ended with its end frame first.
    }

  public:
    // BatchHost, on this thread.
    void phaseChanged(BatchPhase phase, const BatchRadio& radio) override {
        toOwner([phase, radio](BatchPorts& o, int i) { o.onPhase(i, phase, radio); });
    }
    void progress(int percent) override {
        toOwner([percent](BatchPorts& o, int i) { o.host_.progress(i, percent); });
    }
    void portTrouble(const std::string& why) override {
        toOwner([why](BatchPorts& o, int i) { o.host_.portTrouble(i, why); });
    }
    bool askPassword(std::string& password) override {
        // This port waits for the answer; the others go on. The owner going away gives it up.
        auto answer = std::make_shared<PasswordAnswer>();
        answer->password = password;
        toOwner([answer](BatchPorts& o, int i) {
            answer->ok = o.host_.askPassword(i, answer->password);
            answer->done.release();
        });
        while (!answer->done.tryAcquire(1, 100))
            if (closing_)
                return false;
        password = answer->password;
        return answer->ok;
    }
    void radioDone(const BatchRadio& radio, const BatchCount& count, const std::string& logError) override {
        toOwner([radio, count, logError](BatchPorts& o, int i) { o.onRadioDone(i, radio, count, logError); });
    }
    void batchEnded(const BatchCount&, const std::string& why) override {
        std::string password;
        std::optional<bool> noEcho;
        if (batch_) {
            password = batch_->engine().programmingPassword();
            if (batch_->count().total() > 0)
                noEcho = batch_->engine().noEcho();
        }
        toOwner([why, password, noEcho](BatchPorts& o, int i) { o.onEnded(i, why, password, noEcho); });
        quit();
    }

  private:
    template <class F> void toOwner(F&& f) {
        QMetaObject::invokeMethod(
            &owner_, [o = &owner_, i = index_, f = std::forward<F>(f)] { f(*o, i); }, Qt::QueuedConnection);
    }

    BatchPorts& owner_;
    const int index_;
    AppState app_;
    Document doc_;
    DecliningPrompter declining_;
    std::string password_; // the password the port starts with
    std::optional<bool> startNoEcho_;
    std::atomic<bool> closing_{false};
    std::mutex mutex_;
    QObject* context_ = nullptr;
    BatchWriter* batch_ = nullptr;
    bool finished_ = false;
    std::vector<std::function<void(BatchWriter&)>> pending_;
};

BatchPorts::BatchPorts(const AppState& app, const Document& doc, std::vector<std::string> ports,
                       BatchLog& log, BackupStore* backups, BatchPortsHost& host)
    : app_(app), doc_(doc), ports_(std::move(ports)), log_(log), backups_(backups), host_(host) {
    for (std::size_t i = 0; i < ports_.size(); ++i)
        state_.push_back(std::make_unique<PortState>());
}

BatchPorts::~BatchPorts() {
    for (auto& s : state_)
        if (s->thread)
            s->thread->close();
    for (auto& s : state_)
        if (s->thread)
            s->thread->wait();
}

void BatchPorts::setStartNoEcho(int port, bool noEcho) {
    state_.at(static_cast<std::size_t>(port))->startNoEcho = noEcho;
}

void BatchPorts::start() {
    if (started_)
        return;
    started_ = true;
    for (int i = 0; i < size(); ++i) {
        PortState& s = *state_[static_cast<std::size_t>(i)];
        s.thread = std::make_unique<PortThread>(*this, i, app_, doc_, password_, s.startNoEcho);
        s.running = true;
        s.phase = BatchPhase::Waiting;
        s.thread->start();
    }
    if (ports_.empty()) // nothing to run: over on the next turn of the event loop
        QMetaObject::invokeMethod(
            this, [this] { host_.batchEnded({}, {}); }, Qt::QueuedConnection);
}

void BatchPorts::stop() {
    for (int i = 0; i < size(); ++i)
        stop(i);
}

void BatchPorts::stop(int port) {
    PortState& s = *state_.at(static_cast<std::size_t>(port));
    if (!s.running || !s.thread)
        return;
    s.stopRequested = true;
    s.thread->post([](BatchWriter& b) { b.stop(); });
}

void BatchPorts::goOn(int port) {
    PortState& s = *state_.at(static_cast<std::size_t>(port));
    if (s.running && s.thread)
        s.thread->post([](BatchWriter& b) { b.goOn(); });
}

const std::string& BatchPorts::portName(int port) const {
    return ports_.at(static_cast<std::size_t>(port));
}

bool BatchPorts::running() const {
    for (const auto& s : state_)
        if (s->running)
            return true;
    return false;
}

bool BatchPorts::portRunning(int port) const {
    return state_.at(static_cast<std::size_t>(port))->running;
}

BatchPhase BatchPorts::phase(int port) const {
    return state_.at(static_cast<std::size_t>(port))->phase;
}

bool BatchPorts::stopRequested(int port) const {
    return state_.at(static_cast<std::size_t>(port))->stopRequested;
}

BatchCount BatchPorts::total() const {
    BatchCount t;
    for (const auto& s : state_) {
        t.written += s->count.written;
        t.verified += s->count.verified;
        t.failed += s->count.failed;
    }
    return t;
}

const BatchCount& BatchPorts::count(int port) const {
    return state_.at(static_cast<std::size_t>(port))->count;
}

std::optional<bool> BatchPorts::workedNoEcho(int port) const {
    return state_.at(static_cast<std::size_t>(port))->workedNoEcho;
}

void BatchPorts::onPhase(int port, BatchPhase phase, const BatchRadio& radio) {
    state_[static_cast<std::size_t>(port)]->phase = phase;
    host_.phaseChanged(port, phase, radio);
}

void BatchPorts::onRadioDone(int port, const BatchRadio& radio, const BatchCount& count,
                             const std::string& logError) {
    state_[static_cast<std::size_t>(port)]->count = count;
    host_.radioDone(port, radio, total(), logError);
}

void BatchPorts::onEnded(int port, const std::string& why, const std::string& password,
                         std::optional<bool> noEcho) {
    PortState& s = *state_[static_cast<std::size_t>(port)];
    s.running = false;
    s.phase = BatchPhase::Ended;
    s.workedNoEcho = noEcho;
    if (!password.empty())
        password_ = password;
    if (!why.empty() && endedWhy_.empty()) {
        // The shared log cannot be written: every port ends after its radio in progress.
        endedWhy_ = why;
        stop();
    }
    host_.portEnded(port, why);
    if (!running())
        host_.batchEnded(total(), endedWhy_);
}

} // namespace zt

// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/link_engine.h"

#include "link/image_verify.h"
#include "link/link_engine_ids.h"

#include "link/radio_search.h"
#include "link/write_acks.h"
#include "model/model_config.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace zt {

using namespace link_ids;

LinkEngine::LinkEngine(AppState& app, Document& doc, LinkPort& port, LinkTimer& timer, LinkHost& host,
                       const LinkVersionTable& versions)
    : app_(app), doc_(doc), port_(port), timer_(timer), host_(host), versions_(versions) {
    image_.fill(0xFF);
    infoBlock_.fill(0xFF);
}

std::string LinkEngine::portName() const {
    if (!app_.ComPortName.empty())
        return app_.ComPortName;
    return "COM" + std::to_string(app_.ComPort);
}

std::string LinkEngine::WithReason(const std::string& text) const {
    const std::string why = port_.openFailure();
    return why.empty() ? text : text + "\r\n" + why;
}

Answer LinkEngine::ask(const std::string& text, Icon icon, Buttons buttons, const std::string& details) {
    if (!app_.prompter)
        return buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
    // Port and timer events that arrive while the question is open are dropped.
    const bool was = inDialog_;
    inDialog_ = true;
    const Answer a = details.empty() ? app_.prompter->ask(text, icon, buttons)
                                     : app_.prompter->askWithDetails(text, details, icon, buttons);
    inDialog_ = was;
    return a;
}

LinkStep& LinkEngine::step() {
    return sendsBlocks() ? writeStep_ : readStep_;
}

// ---- commands ----------------------------------------------------------------------------

void LinkEngine::setBlockRange() {
    if (mode_ == LinkMode::Info) {
        blockAddress_ = kInfoBase - kBlockLength;
        endAddress_ = kInfoEnd;
    } else {
        blockAddress_ = -kBlockLength;
        endAddress_ = kImageEnd;
    }
    lastPercent_ = 0;
    // One counter per block number, 0 .. end / 16 to the nearest integer.
    blockRetries_.assign(static_cast<std::size_t>((endAddress_ + kBlockLength / 2) / kBlockLength) + 1,
                         kBlockRetries);
}

bool LinkEngine::openLinkPort() {
    setBlockRange();
    timer_.stop();
    return reopenForExchange();
}

bool LinkEngine::reopenForExchange() {
    port_.close();
    threshold_ = 1;
    if (port_.open(portName()))
        return true;
    refuse(LinkOutcome::PortUnavailable, kMsgPortFailed, WithReason(app_.LangText(kMsgPortFailed)),
           Icon::Critical);
    return false;
}

void LinkEngine::beginResult(LinkMode mode) {
    result_ = LinkResult{};
    result_.mode = mode;
}

void LinkEngine::settle(LinkOutcome outcome, int messageId, std::string text, bool declined) {
    if (result_.outcome != LinkOutcome::Success)
        return;
    result_.outcome = outcome;
    result_.messageId = messageId;
    result_.text = std::move(text);
    result_.declined = declined;
}

void LinkEngine::refuse(LinkOutcome outcome, int messageId, const std::string& text, Icon icon) {
    message(text, icon);
    settle(outcome, messageId, text);
}

bool LinkEngine::notStarted(LinkOutcome outcome) {
    settle(outcome, 0, {});
    mode_ = LinkMode::None;
    return false;
}

bool LinkEngine::startRead() {
    restoring_ = false;
    return startImageExchange(LinkMode::Read, kMsgConfirmRead);
}

bool LinkEngine::startCompareRead() {
    restoring_ = false;
    return startImageExchange(LinkMode::Read, kMsgConfirmCompareRead);
}

bool LinkEngine::startWrite(Confirm confirm) {
    restoring_ = false;
    return startImageExchange(LinkMode::Write, kMsgConfirmWrite, confirm);
}

bool LinkEngine::startRestore(const RadioImage& image, const RestoreTarget& target, Confirm confirm) {
    if (busy())
        return false;
    restoring_ = true;
    restore_ = target;
    before_ = image; // held here until the exchange starts
    return startImageExchange(LinkMode::Write, kMsgConfirmRestore, confirm);
}

// Read and write begin alike: test-open the port, ask for confirmation, prepare the image (cleared
// for a read, the encoded document for a write), open the progress window, reopen the port and
// send the first handshake.
bool LinkEngine::startImageExchange(LinkMode mode, int confirmTextId, Confirm confirmation) {
    if (busy())
        return false;
    beginResult(mode);
    mode_ = mode;
    step() = LinkStep::Idle;
    if (!openLinkPort())
        return notStarted(LinkOutcome::PortUnavailable);
    port_.close(); // opened only to see that it can be
    const std::string confirm = app_.LangText(confirmTextId);
    if (confirmation == Confirm::Ask && ask(confirm, Icon::Question, Buttons::OkCancel) != Answer::Ok) {
        settle(LinkOutcome::NotConfirmed, confirmTextId, confirm, true);
        return notStarted(LinkOutcome::NotConfirmed);
    }
    ClearRadioImage(image_);
    wroteBlocks_ = false;
    stopping_ = false;
    confirmedEnd_ = 0;
    acks_ = WriteAckWatch{};
    writeBackupFolder_.clear();
    beforeBackupFolder_.clear();
    writeStarted_ = false;
    withoutBackupChosen_ = false;
    if (readInfoFirst_)
        cable_.reset(); // read again in a moment; otherwise the host has just read it
    if (mode == LinkMode::Write && restoring_) {
        image_ = before_; // the backup's memory, byte for byte
    } else if (mode == LinkMode::Write) {
        // The working copy learns what is sent: which channels are blank, and the current model.
        MarkBlankChannels(doc_.work);
        StoreModelInfo(app_, doc_.work.settings);
        EncodeRadioImage(app_, doc_.work, image_);
    }
    before_.fill(0xFF);
    host_.openProgress(mode_);
    if (!reopenForExchange()) {
        host_.closeProgress();
        return notStarted(LinkOutcome::PortUnavailable);
    }
    readingBack_ = false;
    differences_.clear();
    mainMode_ = mode;
    afterEnd_ = false;
    if (readInfoFirst_)
        beginPhase(Phase::Info);
    else if (mode == LinkMode::Write && keepBeforeWrite_)
        beginPhase(Phase::Memory);
    else
        beginMain();
    return true;
}

// A step before the exchange the user asked for, on the port that is open: the information area
// (as the information read does it), or the whole memory before a write (as a read does it).
void LinkEngine::beginPhase(Phase phase) {
    phase_ = phase;
    mode_ = phase == Phase::Info ? LinkMode::Info : LinkMode::Read;
    readStep_ = writeStep_ = LinkStep::Idle;
    setBlockRange();
    repeatRequests_ = 0;
    passwordBlockRetries_ = 3;
    handshakeAttempts_ = 0;
    if (phase == Phase::Memory) {
        host_.beginBackupRead();
        host_.setProgress(0);
    }
    sendHandshake();
}

// The exchange the user asked for; a write first keeps what it is about to send.
void LinkEngine::beginMain() {
    phase_ = Phase::Main;
    mode_ = mainMode_;
    readStep_ = writeStep_ = LinkStep::Idle;
    if (mode_ == LinkMode::Write) {
        // What is about to be written is kept before the first frame, so that the write is listed
        // with the document it sent (and its outcome once known).
        if (!keepWriteBackup()) {
            closeLink(false);
            return;
        }
        if (afterEnd_) {
            host_.beginWriting();
            host_.setProgress(0);
        }
    }
    setBlockRange();
    repeatRequests_ = 0;
    passwordBlockRetries_ = 3;
    handshakeAttempts_ = 0;
    sendHandshake();
}

// A step before the exchange ended well: the next one starts on the same port.
void LinkEngine::nextPhase() {
    timer_.stop();
    afterEnd_ = true;
    if (phase_ == Phase::Info) {
        CableRadio radio;
        radio.ident = ident_;
        radio.infoBlock = infoBlock_;
        DecodeRadioInfo(infoBlock_, radio.info);
        cable_ = radio;
        if (restoring_ && !checkRestoreTarget()) {
            closeLink(false);
            return;
        }
        if (mainMode_ == LinkMode::Write && keepBeforeWrite_) {
            beginPhase(Phase::Memory);
            return;
        }
    } else if (phase_ == Phase::Memory) {
        const WriteBackup kept = host_.keepMemoryBackup(before_);
        beforeBackupFolder_ = kept.folder;
        if (!kept.error.empty()) {
            const std::string question =
                app_.LangTextOr(kMsgNoMemoryBackup, "The radio's memory could not be kept before the write. "
                                                    "Write without it?") +
                "\r\n" + kept.error;
            const auto decided = host_.decideWriteWithoutBackup();
            if (!(decided ? *decided : ask(question, Icon::Warning, Buttons::YesNo) == Answer::Yes)) {
                settle(LinkOutcome::BackupNotKept, kMsgNoMemoryBackup, question, true);
                closeLink(false);
                return;
            }
            withoutBackupChosen_ = true;
        }
        // The host may show what the write would change on this radio and let the user stop.
        if (!restoring_ && !host_.confirmWriteOver(before_)) {
            settle(LinkOutcome::NotConfirmed, kMsgConfirmWrite, app_.LangText(kMsgConfirmWrite), true);
            closeLink(false);
            return;
        }
    }
    beginMain();
}

// A restore is for the radio its backup was taken of: another one is written only when the user
// (or the host) chooses so.
bool LinkEngine::checkRestoreTarget() {
    const std::string radio = cable_ ? cable_->serial() : std::string();
    if (radio == restore_.serial)
        return true;
    const auto none = [this](const std::string& serial) {
        return serial.empty() ? app_.LangTextOr(34656, "(no serial number)") : serial;
    };
    const std::string question = app_.LangTextOr(
        kMsgOtherRadio,
        "This backup was taken of the radio with serial number %1, but the radio on the cable "
        "has serial number %2. Restore it there?",
        none(restore_.serial), none(radio));
    const auto decided = host_.decideOtherRadio(restore_.serial, radio);
    if (decided ? *decided : ask(question, Icon::Warning, Buttons::YesNo) == Answer::Yes)
        return true;
    settle(LinkOutcome::OtherRadio, kMsgOtherRadio, question, true);
    return false;
}

RadioImage& LinkEngine::blockTarget() {
    if (readingBack_)
        return readBack_;
    return phase_ == Phase::Memory ? before_ : image_;
}

bool LinkEngine::keepWriteBackup() {
    const WriteBackup kept = host_.keepWriteBackup(image_);
    writeBackupFolder_ = kept.folder;
    writeStarted_ = true;
    if (kept.error.empty())
        return true;
    if (withoutBackupChosen_)
        return true; // the user chose already, when the memory before the write could not be kept
    const std::string question = app_.LangText(kMsgNoWriteBackup) + "\r\n" + kept.error;
    const auto decided = host_.decideWriteWithoutBackup();
    if (decided ? *decided : ask(question, Icon::Warning, Buttons::YesNo) == Answer::Yes)
        return true;
    settle(LinkOutcome::BackupNotKept, kMsgNoWriteBackup, question, true);
    return false;
}

bool LinkEngine::startInfoRead() {
    if (busy())
        return false;
    beginResult(LinkMode::Info);
    mode_ = LinkMode::Info;
    mainMode_ = LinkMode::Info;
    phase_ = Phase::Main;
    stopping_ = false;
    afterEnd_ = false;
    cable_.reset();
    readStep_ = LinkStep::Idle;
    if (!openLinkPort())
        return notStarted(LinkOutcome::PortUnavailable);
    handshakeAttempts_ = 0;
    sendHandshake();
    return true;
}

bool LinkEngine::startLinkTest() {
    if (busy())
        return false;
    beginResult(LinkMode::LinkTest);
    mode_ = LinkMode::LinkTest;
    port_.close();
    if (!port_.open(portName())) {
        mode_ = LinkMode::None;
        refuse(LinkOutcome::PortUnavailable, 0,
               WithReason(app_.LangTextOr(kMsgLinkPortFailed, "Cannot Open Communication Port.")),
               Icon::Critical);
        return false;
    }
    handshakeAttempts_ = 0;
    sendHandshake();
    return true;
}

void LinkEngine::abort() {
    if (busy())
        settle(LinkOutcome::Aborted, 0, {});
    if (mode_ == LinkMode::LinkTest)
        endLinkTest(false);
    else if (busy())
        endLink(false);
}

void LinkEngine::stopAfterBlock() {
    if (!busy() || mode_ == LinkMode::LinkTest) {
        abort();
        return;
    }
    if (stopping_)
        return;
    stopping_ = true;
    settle(LinkOutcome::Aborted, 0, app_.LangTextOr(kMsgStopped, "The exchange was stopped."));
}

// ---- steps -------------------------------------------------------------------------------

void LinkEngine::advance() {
    timer_.stop();
    if (!isRadioExchange())
        return;
    LinkStep& s = step();
    if (sendsBlocks() && s == blockStep() && blockAddress_ >= 0)
        confirmedEnd_ = blockAddress_ + kBlockLength;
    if (stopping_) {
        // Stopped: the frame in flight is answered; the end frame closes the radio's session.
        if (s == LinkStep::End) {
            closeLink(false);
        } else {
            s = LinkStep::End;
            sendEnd();
        }
        return;
    }
    switch (s) {
    case LinkStep::Handshake:
        // The information read needs no password: its identification request runs at step 3.
        s = mode_ == LinkMode::Info ? LinkStep::PasswordBlock : LinkStep::Ident;
        sendIdentRequest();
        return;
    case LinkStep::Ident:
        if (!isImageExchange())
            break;
        s = LinkStep::PasswordBlock;
        sendPasswordBlockRead();
        return;
    case LinkStep::PasswordBlock:
        if (isImageExchange() && !readingBack_ && !checkRadioCompatible())
            break;
        s = blockStep();
        sendNextBlock();
        return;
    case LinkStep::End:
        if (sendsBlocks() && acks_.watching()) {
            // The last repetition of a write whose replies ran ahead would come now.
            ackQuiet_ = true;
            threshold_ = 1;
            port_.setReceiveThreshold(threshold_);
            timer_.start(kAckQuietMs);
            return;
        }
        endLink(true);
        return;
    default:
        if (s != blockStep())
            break;
        sendNextBlock();
        return;
    }
    endLink(false);
}

bool LinkEngine::checkRadioCompatible() {
    timer_.stop();
    // A restore is checked against its backup's model and band, anything else against the document's.
    const int bandCode = restoring_ ? restore_.bandCode : BandCodeFromText(app_.BandText);
    const bool modelOk = (restoring_ ? restore_.model : TrimFixed(app_.ModelNameText)) == ident_.modelId;
    const bool bandOk = mode_ != LinkMode::Write || bandCode == ident_.variant;
    const bool versionOk = versions_.isPairKnown(kOwnVersion, ident_.firmware);
    if (modelOk && bandOk && versionOk)
        return true;
    if (!modelOk) {
        refuse(LinkOutcome::WrongModel, kMsgWrongModel,
               app_.LangText(kMsgWrongModel) + "\r\nRadio is " +
                   ModelFromRadioId(ident_.modelId, ident_.variant));
        return false;
    }
    if (versionOk) {
        // Only the band differs (writing): a band of the same family may be written after a warning.
        const int dataFamily = (bandCode & 0xF8) / 8;
        const int radioFamily = (ident_.variant & 0xF8) / 8;
        if (dataFamily <= 3 && dataFamily == radioFamily) {
            const std::string warning = app_.LangText(kMsgBandFamily);
            if (ask(warning, Icon::Warning, Buttons::OkCancel) == Answer::Ok)
                return true;
            settle(LinkOutcome::BandRefused, kMsgBandFamily, warning, true);
            return false;
        }
        refuse(LinkOutcome::BandRefused, kMsgBandDiffers, app_.LangText(kMsgBandDiffers), Icon::Warning);
        return false;
    }
    const std::string question = versions_.versionMessage(kOwnVersion, ident_.firmware, 0);
    const bool handOver = ask(question, Icon::Question, Buttons::YesNo) == Answer::Yes;
    settle(LinkOutcome::OtherVersion, 0, question, !handOver);
    result_.handOver = handOver;
    return false;
}

RestoreTarget RestoreTargetOf(const RadioImage& image, std::string serial) {
    auto scratch = std::make_unique<DocumentCopy>();
    DecodedIdent ident;
    DecodeRadioImage(image, *scratch, &ident);
    return {ident.model, ident.bandCode, std::move(serial)};
}

// ---- after a read ------------------------------------------------------------------------

void AcceptReadImage(LinkEngine& engine, AppState& app, Document& doc) {
    const RadioFlags flags = DecodeRadioImage(engine.image(), doc.work);
    LoadModelInfo(app, doc.work.settings, engine.radioInfo());
    engine.setReadRadioFlags(flags);
    for (std::size_t i = 0; i < flags.size(); ++i)
        if (app.StoredRadioParams[i] == 0 && flags[i])
            app.StoredRadioParams[i] = 1;
    app.DocFileName = "new.dat";
    app.IsUntitled = true;
}

} // namespace zt

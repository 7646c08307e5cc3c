// SPDX-License-Identifier: GPL-3.0-or-later
// The link engine when a reply does not come: time-outs, the retries they allow, and the
// questions that let the user try again.
#include "link/link_engine.h"

#include "link/link_engine_ids.h"
#include "link/radio_search.h"

namespace zt {

using namespace link_ids;

// ---- time-outs ---------------------------------------------------------------------------

std::size_t LinkEngine::blockIndex() const {
    return static_cast<std::size_t>((blockAddress_ + kBlockLength / 2) / kBlockLength);
}

bool LinkEngine::blockRetriesLeft() const {
    return blockAddress_ >= 0 && blockIndex() < blockRetries_.size() && blockRetries_[blockIndex()] >= 1;
}

// Another handshake with the other echo guess while attempts remain; false once they are spent.
bool LinkEngine::retryHandshake() {
    if (++handshakeAttempts_ > (readingBack_ || afterEnd_ ? kMaxReadBackHandshakes : kMaxHandshakes))
        return false;
    noEcho_ = !noEcho_;
    sendHandshake();
    return true;
}

void LinkEngine::onReplyTimeout() {
    if (inDialog_)
        return;
    timer_.stop();
    if (ackQuiet_) {
        ackQuiet_ = false;
        endLink(true);
        return;
    }
    if (stopping_ && isRadioExchange()) {
        // The frame in flight went unanswered: the end frame goes out without awaiting a reply.
        if (step() == LinkStep::End)
            closeLink(false);
        else
            endLink(false);
        return;
    }
    if (mode_ == LinkMode::LinkTest) {
        if (!retryHandshake()) {
            handshakeAttempts_ = 0;
            listening_ = false;
            refuse(LinkOutcome::NoReply, 0,
                   app_.LangTextOr(kMsgLinkNoAnswer, "Communication Error!") + "\r\n" + portName() + ": " +
                       PortFaultText(app_, PortFault::NoAnswer));
            endLinkTest(false);
        }
        return;
    }
    if (!isRadioExchange())
        return;
    const LinkStep s = step();
    if (s == LinkStep::Idle) {
        return;
    } else if (s == LinkStep::End) {
        endLink(true); // an unacknowledged end frame still counts as success
    } else if (readingBack_) {
        // The write itself is done: a radio that stops answering now is not asked for again (that
        // would start the write over), the read-back just ends unfinished.
        if (s == LinkStep::Handshake && retryHandshake())
            return;
        if (atBlockStep() && blockRetriesLeft()) {
            --blockRetries_[blockIndex()];
            sendBlock();
            return;
        }
        endLink(false);
    } else if (mode_ == LinkMode::Info) {
        // Any silence of the radio but the handshake's, whose echo guess is flipped first, asks
        // whether to try again.
        if (s != LinkStep::Handshake || !retryHandshake())
            askRetryInfo();
    } else if (s == LinkStep::Handshake) {
        if (!retryHandshake())
            askRetryLink();
    } else if (s == LinkStep::PasswordBlock && passwordBlockRetries_-- >= 2) {
        sendPasswordBlockRead();
    } else if (atBlockStep() && blockRetriesLeft()) {
        // Every block may be asked for again three times in the whole exchange.
        --blockRetries_[blockIndex()];
        sendBlock();
    } else {
        askRetryLink();
    }
}

void LinkEngine::askRetryLink() {
    askRetryLink(kMsgRetryLink, app_.LangText(kMsgRetryLink));
}

void LinkEngine::askRetryLink(int questionId, const std::string& question, Buttons buttons,
                              const std::string& outcome) {
    listening_ = false;
    handshakeAttempts_ = 0;
    passwordBlockRetries_ = 3;
    const auto decided = host_.decideRetry();
    const auto again = [&] {
        const Answer a = ask(question, Icon::Question, buttons);
        return a == Answer::Ok || a == Answer::Retry;
    };
    if (decided ? *decided : again()) {
        reopenForRetry();
        repeatRequests_ = 0;
        sendHandshake();
        blockAddress_ = -kBlockLength; // the whole memory again from the first block
        lastPercent_ = 0;
        host_.setProgress(0);
    } else {
        settle(LinkOutcome::NoReply, questionId, outcome.empty() ? question : outcome, true);
        endLink(false);
    }
}

void LinkEngine::reopenForRetry() {
    port_.close();
    threshold_ = 1;
    // A port that cannot be opened yet sends nothing: the handshake's time-outs lead to the
    // question again, and the next answer tries the port again.
    port_.open(portName());
}

void LinkEngine::askRetryInfo() {
    listening_ = false;
    const std::string question = app_.LangText(kMsgRetryLink);
    const auto decided = host_.decideRetry();
    if (!(decided ? *decided : ask(question, Icon::None, Buttons::RetryCancel) == Answer::Retry)) {
        settle(LinkOutcome::NoReply, kMsgRetryLink, question, true);
        endLink(false);
        return;
    }
    // The exchange goes on after the new handshake where it stopped. A block whose reply never
    // came is asked for again: going on with the next one would report success while a part of
    // the information area was never read (it would show empty, or what an earlier radio held).
    if (readStep_ == LinkStep::ReadBlocks && blockAddress_ >= kInfoBase)
        blockAddress_ -= kBlockLength;
    handshakeAttempts_ = 0; // the new start gets every echo guess again
    reopenForRetry();
    sendHandshake();
}

} // namespace zt

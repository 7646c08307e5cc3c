// SPDX-License-Identifier: GPL-3.0-or-later
// The link engine on the wire: the requests it sends (each built here and nowhere else) and the
// replies it takes apart as they come in.
#include "link/link_engine.h"

#include "link/link_engine_ids.h"

#include <algorithm>

namespace zt {

using namespace link_ids;

namespace {

using u8 = std::uint8_t;

// Sum of the bytes from the address-high byte through the last data byte, modulo 256.
u8 Checksum(ByteSpan bytes) {
    unsigned sum = 0;
    for (u8 b : bytes)
        sum += b;
    return static_cast<u8>(sum & 0xFF);
}

} // namespace

// Every request of the link, built here and nowhere else: its bytes (which an echoing cable sends
// back in front of the reply) and the length of the reply it expects.
struct LinkFrame {
    std::vector<u8> bytes;
    std::size_t replyLength;
};

namespace {

// "PROGRAM"; reply "ZT" 0x06.
LinkFrame HandshakeFrame() {
    return {{'P', 'R', 'O', 'G', 'R', 'A', 'M'}, 3};
}
// 0x02; reply 'P', 14 bytes of identification, 0x06.
LinkFrame IdentRequestFrame() {
    return {{0x02}, 16};
}
// 'R', address (high byte first), block length; reply a data block (IsDataReply).
LinkFrame ReadRequestFrame(long address) {
    return {{'R', static_cast<u8>(address / 256), static_cast<u8>(address % 256), kBlockLength},
            kBlockLength + 6};
}
// 'W', address, block length, the block's bytes, checksum, 0x06; reply 0x06 (or 0x0A: again).
// Bytes outside the image are sent erased.
LinkFrame WriteBlockFrame(long address, const RadioImage& image) {
    LinkFrame f{{'W', static_cast<u8>(address / 256), static_cast<u8>(address % 256), kBlockLength}, 1};
    for (long i = 0; i < kBlockLength; ++i) {
        const long a = address + i;
        f.bytes.push_back(a >= 0 && a < static_cast<long>(image.size()) ? image[static_cast<std::size_t>(a)]
                                                                        : 0xFF);
    }
    f.bytes.push_back(Checksum(ByteSpan(f.bytes).subspan(1)));
    f.bytes.push_back(0x06);
    return f;
}
// "END"; reply 0x06.
LinkFrame EndFrame() {
    return {{'E', 'N', 'D'}, 1};
}

// A 'W' reply: 'W', address, length n, n data bytes, checksum, 0x06, with n + 6 bytes in all.
bool IsDataReply(ByteSpan r) {
    if (r.size() < 22 || r[0] != 'W')
        return false;
    const std::size_t n = r[3];
    if (r.size() != n + 6 || r.back() != 0x06)
        return false;
    return Checksum(r.subspan(1, n + 3)) == r[n + 4];
}

int ReplyAddress(ByteSpan r) {
    return r[1] << 8 | r[2];
}

// Text of reply bytes [from, from + n) up to the first byte in `stops`.
std::string AsciiUntil(ByteSpan r, std::size_t from, std::size_t n, bool stopAtFF) {
    std::string s;
    for (std::size_t i = from; i < from + n && i < r.size(); ++i) {
        if (r[i] == 0x00 || (stopAtFF && r[i] == 0xFF))
            break;
        s += static_cast<char>(r[i]);
    }
    return s;
}

// a * 100 / b to the nearest integer, halves to the even neighbour (a >= 0, b > 0).
int PercentHalfEven(long a, long b) {
    const long p = a * 100;
    long q = p / b;
    const long rem = p % b;
    if (2 * rem > b || (2 * rem == b && q % 2 == 1))
        ++q;
    return static_cast<int>(q);
}

} // namespace

// ---- senders -----------------------------------------------------------------------------

void LinkEngine::sendFrame(const LinkFrame& frame) {
    echoOffset_ = noEcho_ ? 0 : frame.bytes.size();
    threshold_ = echoOffset_ + frame.replyLength;
    port_.setReceiveThreshold(threshold_);
    timer_.start(mode_ == LinkMode::LinkTest ? kLinkTestTimeoutMs : kReplyTimeoutMs);
    port_.discardOutput();
    // Bytes pending now answer no frame still to be answered: stale, and during a write a sign
    // that some acknowledgement came more than once (link/write_acks.h); the echo of a frame whose
    // reply never came is no such sign.
    const std::size_t stale = port_.discardInput();
    acks_.stale(stale > unansweredEcho_ ? stale - unansweredEcho_ : 0);
    unansweredEcho_ = echoOffset_;
    port_.write(frame.bytes);
}

void LinkEngine::sendHandshake() {
    switch (mode_) {
    case LinkMode::Read:
    case LinkMode::Info:
        readStep_ = LinkStep::Handshake;
        writeStep_ = LinkStep::Idle;
        break;
    case LinkMode::Write:
        (readingBack_ ? readStep_ : writeStep_) = LinkStep::Handshake;
        (readingBack_ ? writeStep_ : readStep_) = LinkStep::Idle;
        break;
    case LinkMode::LinkTest:
        break;
    case LinkMode::None:
        readStep_ = writeStep_ = LinkStep::Idle;
        return;
    }
    listening_ = true;
    sendFrame(HandshakeFrame());
}

void LinkEngine::sendIdentRequest() {
    sendFrame(IdentRequestFrame());
}

void LinkEngine::sendPasswordBlockRead() {
    sendFrame(ReadRequestFrame(kPasswordBlock));
}

void LinkEngine::sendReadBlock() {
    if (blockAddress_ >= endAddress_) {
        finishBlocks();
        return;
    }
    sendFrame(ReadRequestFrame(blockAddress_));
}

void LinkEngine::sendWriteBlock() {
    if (blockAddress_ >= endAddress_) {
        finishBlocks();
        return;
    }
    updateProgress();
    wroteBlocks_ = true;
    if (!acks_.watching())
        acks_.begin();
    sendFrame(WriteBlockFrame(blockAddress_, image_));
}

// The current block again: write frames in a write exchange, read requests otherwise.
void LinkEngine::sendBlock() {
    if (sendsBlocks())
        sendWriteBlock();
    else
        sendReadBlock();
}

void LinkEngine::sendNextBlock() {
    blockAddress_ += kBlockLength;
    repeatRequests_ = 0;
    sendBlock();
}

void LinkEngine::sendEnd() {
    sendFrame(EndFrame());
}

void LinkEngine::finishBlocks() {
    if (isRadioExchange()) {
        step() = LinkStep::End;
        sendEnd();
    } else {
        endLink(false);
    }
}

// ---- receiving ---------------------------------------------------------------------------

void LinkEngine::onReceive(ByteSpan bytes) {
    if (inDialog_ || !listening_)
        return; // read and dropped
    if (mode_ == LinkMode::LinkTest) {
        // The test looks only at the last three bytes: with or without the echo in front.
        const std::size_t n = bytes.size();
        if (n >= 3 && bytes[n - 3] == 'Z' && bytes[n - 2] == 'T' && bytes[n - 1] == 0x06) {
            timer_.stop();
            app_.IsFirstRun = false;
            endLinkTest(true);
        }
        return;
    }
    if (ackQuiet_) {
        acks_.unasked(bytes.size()); // after the end frame's acknowledgement nothing is due
        return;
    }
    // A late notification with fewer bytes than the threshold cannot be cut: let the time-out act.
    if (bytes.size() < threshold_ || threshold_ < echoOffset_)
        return;
    acks_.delivered(bytes.size(), threshold_);
    unansweredEcho_ = 0;
    const ByteSpan r = bytes.subspan(echoOffset_, threshold_ - echoOffset_);

    if (r.size() == 1 && r[0] == 0x06) {
        advance();
    } else if (r.size() == 1 && r[0] == 0x0A) {
        // The radio asks for the write frame again. Only a write exchange sends write frames:
        // elsewhere the request is ignored.
        if (sendsBlocks())
            onRepeatRequest();
    } else if (r.size() == 3 && r[0] == 'Z' && r[1] == 'T' && r[2] == 0x06) {
        advance();
    } else if (r.size() == 16 && r[0] == 'P' && r[15] == 0x06) {
        onIdentReply(r);
    } else if (IsDataReply(r) && ReplyAddress(r) == kPasswordBlock && awaitsPasswordBlock()) {
        onPasswordReply(r);
    } else if (IsDataReply(r) && ReplyAddress(r) == blockAddress_ && r[3] == kBlockLength) {
        storeBlock(r.subspan(4, kBlockLength));
        if (isImageExchange())
            updateProgress();
        advance();
    }
    // Anything else is ignored; the reply timer decides.
}

void LinkEngine::onRepeatRequest() {
    timer_.stop();
    // No block retry is spent on a repeat request, but a radio that never stores the frame is
    // not sent it for ever.
    if (++repeatRequests_ <= kMaxRepeatRequests) {
        sendWriteBlock();
        return;
    }
    if (writeStep_ == LinkStep::End) {
        endLink(true); // as for an end frame that goes unanswered: every block was acknowledged
        return;
    }
    // Named by what the block holds (its channel, or the settings), with what stopping leaves in
    // the radio: every block before this one was stored.
    std::string held;
    for (const std::string& line : DescribeBlock(app_, static_cast<int>(blockAddress_), kBlockLength))
        held += "\n" + line;
    std::string question =
        app_.LangTextOr(kMsgBlockRefused, "The radio does not store this part of the new data:") + held;
    question += "\n\n" + app_.LangTextOr(kMsgBlockRefusedSent,
                                         "It was sent %1 times and each time the radio asked for it again. "
                                         "Check the cable and the radio.",
                                         std::to_string(kMaxRepeatRequests + 1));
    // The choice is the box's: what is kept of the exchange says only what happened.
    const std::string outcome = question;
    question +=
        "\n\n" + app_.LangTextOr(kMsgBlockRefusedChoice,
                                 "Try Again writes the whole memory again from the start. Stop ends the "
                                 "write: %1 After that the radio keeps what it held before, so it may not "
                                 "work as before until it is written again.",
                                 WrittenUpTo(app_, blockAddress_));
    askRetryLink(kMsgBlockRefused, question, Buttons::TryAgainStop, outcome);
}

void LinkEngine::onIdentReply(ByteSpan r) {
    if (readingBack_) {
        advance(); // not looked at again when a write is read back
        return;
    }
    ident_.modelId = AsciiUntil(r, 1, 6, false);
    ident_.variant = r[7];
    ident_.firmware = AsciiUntil(r, 9, 4, false);
    if (ident_.modelId == "ZR2450" && ident_.variant == 2) {
        ident_.modelId = "ZT-450E";
        ident_.variant = 0;
    }
    if (mode_ == LinkMode::Info) {
        advance(); // the radio is named; nothing else depends on it in this exchange
        return;
    }
    result_.radioVersion = ident_.firmware;
    // The radio's own identification goes into the image, so a write gives it back unchanged.
    RadioImage& into = blockTarget();
    for (std::size_t i = 1; i <= 14; ++i)
        if (i != 7)
            into[addr::kIdent + i - 1] = r[i];

    if (mode_ == LinkMode::Write) {
        if (readFlags_[0] || readFlags_[1]) {
            timer_.stop();
            const int id = readFlags_[0] ? kMsgRadioLocked : kMsgRadioProtected;
            refuse(readFlags_[0] ? LinkOutcome::RadioLocked : LinkOutcome::RadioProtected, id,
                   app_.LangText(id));
            endLink(false);
            return;
        }
    }
    advance();
}

bool LinkEngine::checkRadioPassword(ByteSpan r) const {
    // Data bytes 12..15 of the password block; the text ends at the first 0x00 or 0xFF.
    const std::string radio = AsciiUntil(r, 4 + 12, 4, true);
    return radio.empty() || radio == password_;
}

void LinkEngine::onPasswordReply(ByteSpan r) {
    if (checkRadioPassword(r)) {
        advance();
        return;
    }
    timer_.stop();
    const bool was = inDialog_;
    inDialog_ = true;
    const bool shown = host_.askPassword(password_);
    inDialog_ = was;
    if (!shown) {
        settle(LinkOutcome::PasswordRefused, 0, {});
        endLink(false);
    } else if (checkRadioPassword(r)) {
        advance();
    } else {
        refuse(LinkOutcome::PasswordRefused, 0, "PassWord Failure!");
        endLink(false);
    }
}

void LinkEngine::storeBlock(ByteSpan data) {
    const long a = blockAddress_;
    RadioImage& into = blockTarget();
    if (a >= 0 && a + static_cast<long>(data.size()) <= static_cast<long>(into.size()))
        std::copy(data.begin(), data.end(), into.begin() + a);
    else if (a >= kInfoBase && a + static_cast<long>(data.size()) <= kInfoEnd + 1)
        std::copy(data.begin(), data.end(), infoBlock_.begin() + (a - kInfoBase));
}

void LinkEngine::updateProgress() {
    if (blockAddress_ < 0 || endAddress_ <= 0)
        return;
    const int pct = std::min(100, PercentHalfEven(blockAddress_, endAddress_));
    if (pct - lastPercent_ >= 1) {
        lastPercent_ = pct;
        host_.setProgress(pct);
    }
}

} // namespace zt

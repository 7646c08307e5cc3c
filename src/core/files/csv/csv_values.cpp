// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/csv/csv_values.h"

#include "files/csv/csv_columns.h"

#include "codec/freq.h"
#include "codec/numbers.h"
#include "codec/tone.h"
#include "model/radio_rules.h"
#include "util/trim.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace zt::csv {

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view Blanks(std::string_view s) {
    return TrimAny(s, " \t");
}

std::string MhzText(long long units) {
    const long long hz = units * 10;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld.%06lld", hz / 1000000, hz % 1000000);
    return buf;
}

bool AllDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<long long> RxUnits(const AppState& app, const ChannelRecord& r) {
    const std::string rx = r.RxFreq.trimmed();
    if (!AllDigits(rx))
        return std::nullopt;
    const auto v = ParseNumber(RxText(app, r.RxFreq.raw()));
    if (!v)
        return std::nullopt;
    return Units(*v);
}

long long OffsetUnits(const ChannelRecord& r) {
    return Units(std::abs(ParseNumber(OffsetText(r.TxOffset.raw(), 0)).value_or(0.0)));
}

MhzParse ParseMhz(std::string_view text, long long& units) {
    text = Blanks(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    const auto point = text.find('.');
    std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    if (whole.empty() && fraction.empty())
        return MhzParse::NotNumber;
    if ((!whole.empty() && !AllDigits(whole)) || (!fraction.empty() && !AllDigits(fraction)))
        return MhzParse::NotNumber;
    while (whole.size() > 1 && whole.front() == '0')
        whole.remove_prefix(1);
    if (whole.size() > 5)
        return MhzParse::TooLarge;
    long long v = 0;
    for (char c : whole)
        v = v * 10 + (c - '0');
    for (std::size_t i = 0; i < 5; ++i)
        v = v * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
    units = v;
    const bool fine = fraction.size() > 5 &&
                      !std::all_of(fraction.begin() + 5, fraction.end(), [](char c) { return c == '0'; });
    return fine ? MhzParse::TooFine : MhzParse::Ok;
}

std::string CtcssText(unsigned tenths) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%u.%u", tenths / 10, tenths % 10);
    return buf;
}

std::string DcsText(unsigned value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%03o", value);
    return buf;
}

int CtcssIndex(std::string_view text) {
    const auto v = ParseNumber(text);
    if (!v || *v <= 0 || *v > 400)
        return 0;
    const long long tenths = RoundHalfEven(*v * 10.0);
    if (std::abs(*v * 10.0 - static_cast<double>(tenths)) > 1e-6)
        return 0;
    return CtcssToneIndex(static_cast<unsigned>(tenths));
}

int DcsIndex(std::string_view text, bool inverted) {
    text = Blanks(text);
    if (text.empty() || text.size() > 4)
        return 0;
    unsigned value = 0;
    for (char c : text) {
        if (c < '0' || c > '7')
            return 0;
        value = value * 8 + static_cast<unsigned>(c - '0');
    }
    return DcsToneIndex(value, inverted);
}

std::string LevelText(int level) {
    return level != 0 ? "High" : "Low";
}

std::string LevelWatts(int level) {
    return level != 0 ? "25W" : "4.0W";
}

std::optional<double> Watts(std::string_view text) {
    std::string t = Lower(Blanks(text));
    if (!t.empty() && t.back() == 'w')
        t.pop_back();
    const auto v = ParseNumber(t);
    if (!v || *v < 0)
        return std::nullopt;
    return v;
}

// Watts of another radio as this radio's level: one rule for every row.
constexpr double kHighPowerWatts = 10.0;
int WattsLevel(double watts) {
    return watts >= kHighPowerWatts ? 1 : 0;
}

std::optional<int> CommentNumber(const std::string& comment, std::string_view name) {
    const auto at = comment.find(kCommentMarker);
    if (at == std::string::npos)
        return std::nullopt;
    std::string_view rest =
        std::string_view(comment).substr(at + std::char_traits<char>::length(kCommentMarker));
    while (true) {
        rest = TrimAny(rest, " \t\r\n");
        if (rest.empty())
            return std::nullopt;
        const auto end = rest.find_first_of(" \t\r\n");
        const std::string_view token = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
        const auto eq = token.find('=');
        if (eq == std::string_view::npos || Lower(token.substr(0, eq)) != name)
            continue;
        const std::string value(token.substr(eq + 1));
        if (!AllDigits(value) || value.size() > 5)
            return std::nullopt;
        return std::stoi(value);
    }
}

NumberParse ChannelNumber(std::string_view text, int& no) {
    const bool negative = !text.empty() && text.front() == '-';
    if (negative || (!text.empty() && text.front() == '+'))
        text.remove_prefix(1);
    if (!AllDigits(text))
        return NumberParse::NotNumber;
    while (text.size() > 1 && text.front() == '0')
        text.remove_prefix(1);
    if (negative || text.size() > 6)
        return NumberParse::OutOfRange;
    no = std::stoi(std::string(text));
    return no >= 1 && no <= kMaxChannels ? NumberParse::Ok : NumberParse::OutOfRange;
}

std::string Detail(std::string_view text) {
    constexpr std::size_t kLimit = 64;
    if (text.size() <= kLimit)
        return std::string(text);
    std::size_t cut = kLimit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut; // not inside a UTF-8 sequence
    return std::string(text.substr(0, cut)) + "...";
}

} // namespace zt::csv

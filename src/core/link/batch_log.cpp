// SPDX-License-Identifier: GPL-3.0-or-later
// The batch's log: one CSV line a radio, written whole under a lock so that the ports of a batch
// never mix their lines, and an existing log appended to.
#include "link/batch_write.h"

#include "util/csv_quote.h"
#include "util/local_time.h"
#include "util/shown_text.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace zt {

namespace fs = std::filesystem;

namespace {

std::string LowerCase(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A field of the log: control characters (and the backslash that marks them) escaped, quoted
// when it holds a separator, a quote or a line break. A field that a spreadsheet would take for a
// formula (a radio's serial number "=..." ) starts with an apostrophe, so it is shown as text.
std::string CsvField(const std::string& value) {
    std::string v;
    if (!value.empty() && std::string_view("=+-@").find(value.front()) != std::string_view::npos)
        v += '\'';
    for (unsigned char c : value) {
        if (c == '\\') {
            v += "\\\\";
        } else if (c < 0x20 || c == 0x7F) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\x%02X", c);
            v += esc;
        } else {
            v += static_cast<char>(c);
        }
    }
    // No line break is left after the escaping: the quoting rule of every CSV field applies.
    return CsvQuoted(v);
}

} // namespace

const char* BatchResultText(BatchResult r) {
    switch (r) {
    case BatchResult::Written:
        return "written";
    case BatchResult::Verified:
        return "verified";
    case BatchResult::Failed:
        break;
    }
    return "failed";
}

std::string BatchLogHeaderWithoutPort() {
    return "Time,Serial number,Model,Firmware,Sales area,Customer code,Document,Result,Reason,Backup";
}

std::string BatchLogHeader() {
    return BatchLogHeaderWithoutPort() + ",Port";
}

std::string BatchLogLine(const BatchRadio& r) {
    const std::string fields[] = {FormatTime(LocalTime(r.when), "%Y-%m-%d %H:%M:%S"),
                                  r.serial,
                                  r.model,
                                  r.firmware,
                                  r.salesArea,
                                  r.customerCode,
                                  r.document,
                                  BatchResultText(r.result),
                                  r.reason,
                                  r.backup,
                                  r.port};
    std::string line;
    for (const std::string& f : fields)
        line += (line.empty() && &f == &fields[0] ? "" : ",") + CsvField(f);
    return line;
}

// ---- the log ---------------------------------------------------------------------------------

BatchLog::~BatchLog() {
    close();
}

void BatchLog::close() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

bool BatchLog::open(const std::string& path, const std::string& document, std::string* error) {
    close();
    auto refuse = [&](const std::string& why) {
        if (error)
            *error = path + ": " + why;
        return false;
    };
    if (path.empty())
        return refuse("no file name");
    std::error_code ec;
    const auto st = fs::status(path, ec);
    if (fs::is_directory(st))
        return refuse("is a folder");
    const std::string ext = LowerCase(fs::path(path).extension().string());
    if (ext == ".dat" || ext == ".fre")
        return refuse("is the name of a data file; the log is a .csv file");
    if (!document.empty() && fs::exists(st) && fs::equivalent(path, document, ec))
        return refuse("is the document being written");
    if (fs::exists(st) && !fs::is_regular_file(st))
        return refuse("is not a regular file");
    bool fresh = true;
    if (fs::exists(st) && fs::file_size(path, ec) > 0) {
        std::ifstream in(path, std::ios::binary);
        std::string first;
        if (!in || !std::getline(in, first))
            return refuse(std::strerror(errno));
        if (!first.empty() && first.back() == '\r')
            first.pop_back();
        // A log begun before the port column is appended to as well: its rows keep their ten
        // columns in place, and the new rows add the port after them.
        if (first != BatchLogHeader() && first != BatchLogHeaderWithoutPort())
            return refuse("exists and is not a batch log (its first line differs); choose another file");
        fresh = false;
    }
    errno = 0;
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd_ < 0)
        return refuse(errno ? std::strerror(errno) : "cannot be opened");
    path_ = path;
    // A last line without its line end gets one before the next line, which would else continue it.
    needsLineEnd_ = false;
    if (const off_t size = ::lseek(fd_, 0, SEEK_END); size > 0) {
        char last = '\n';
        const int rfd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (rfd >= 0) {
            if (::pread(rfd, &last, 1, size - 1) != 1)
                last = '\n';
            ::close(rfd);
        }
        needsLineEnd_ = last != '\n';
    }
    if (fresh && !writeLine(BatchLogHeader(), error)) {
        close();
        return false;
    }
    return true;
}

bool BatchLog::writeLine(const std::string& line, std::string* error) {
    if (fd_ < 0) {
        if (error)
            *error = path_ + ": not open";
        return false;
    }
    const std::string text = (needsLineEnd_ ? "\r\n" : "") + line + "\r\n";
    const off_t before = ::lseek(fd_, 0, SEEK_END);
    // One write for the whole line; a short write goes on from where it stopped until the line is
    // out or the system refuses more.
    std::size_t done = 0;
    int why = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            why = n < 0 ? errno : ENOSPC;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (why == 0 && ::fsync(fd_) != 0)
        why = errno;
    if (why == 0) {
        needsLineEnd_ = false;
        return true;
    }
    // Not written whole: what went out is taken back, so the file ends where the last whole line did.
    if (done > 0 && before >= 0) [[maybe_unused]]
        const int cut = ::ftruncate(fd_, before);
    if (error)
        *error = path_ + ": " + std::strerror(why);
    return false;
}

bool BatchLog::append(const BatchRadio& radio, std::string* error) {
    const std::lock_guard<std::mutex> lock(mutex_);
    return writeLine(BatchLogLine(radio), error);
}

} // namespace zt

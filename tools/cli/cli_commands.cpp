// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli_commands.h"

#include "batch_command.h"
#include "port_commands.h"
#include "port_search.h"
#include "serial_link.h"
#include "stop_signals.h"

#include "app/app_state.h"
#include "files/app_settings.h"
#include "files/data_files.h"
#include "files/version_table.h"
#include "link/app_version_table.h"
#include "link/backup_store.h"
#include "link/link_engine.h"
#include "link/radio_compare.h"
#include "link/radio_image.h"
#include "model/model_config.h"
#include "util/file_io.h"
#include "util/shown_text.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>

namespace ztcli {

// Texts from files and file names may hold control characters: they are shown escaped.
int Fail(const std::string& why) {
    std::cerr << "ztprog-cli: " << ShownText(OneLine(why)) << '\n';
    return kExitFailure;
}

// A file operation failed: the message the file layer showed, else `fallback`.
int FileFailure(const Run& r, const std::string& fallback) {
    return Fail(r.prompter.lastText().empty() ? fallback : r.prompter.lastText());
}

// Why an exchange (or its start) failed, in one line, from the engine's result; a write cut short
// after its first block adds what the radio may now hold and how to restore it.
std::string ExchangeFailure(const AppState& app, const CliHost& host, const LinkResult& r) {
    if (!r.partialWrite.empty())
        return OneLine(r.text.empty() ? "the exchange with the radio failed." : r.text) + " " +
               OneLine(r.partialWrite);
    switch (r.outcome) {
    case LinkOutcome::BackupNotKept:
        return "nothing was written: no backup could be kept before the write (" + host.backupError +
               "); --no-backup writes without one";
    case LinkOutcome::OtherRadio:
        return "nothing was written: " + OneLine(r.text) + " (--other-radio restores it there)";
    case LinkOutcome::OtherVersion:
        // A damaged table, not the radio, is then why its version is not known.
        if (const std::string damaged = VersionTableProblemText(app.versions); !damaged.empty())
            return damaged + " (radio " + r.radioVersion + ")";
        if (r.handOver)
            return app.LangTextOr(9062, "This radio needs another version of the programming software.") +
                   " (radio " + r.radioVersion + ")";
        [[fallthrough]];
    case LinkOutcome::NotConfirmed:
    case LinkOutcome::BandRefused:
        if (r.declined)
            return "not confirmed (use --yes): " + OneLine(r.text);
        break;
    default:
        break;
    }
    return r.text.empty() ? "the exchange with the radio failed" : r.text;
}

// Runs one exchange to its end on the event loop; 0 when it succeeded. With --verbose it then
// says whether the port's driver was in low-latency mode, which decides how long a read takes on
// a USB serial adapter.
//
// SIGINT and SIGTERM stop the exchange without leaving the radio in the middle of it: the block in
// flight is finished and the end frame sent; then what the radio may hold is said (a write cut
// short names the last channel the radio acknowledged and the backup of its memory), and the
// status is 130.
template <class Start> int RunExchange(Run& r, Start&& start) {
    StopSignals stopSignals([&r] {
        if (!r.engine.busy() || r.engine.stopping())
            return;
        r.host.closeProgress();
        std::cerr << "Stopping after the block in progress ..." << std::endl;
        r.engine.stopAfterBlock();
    });
    if (start()) {
        QCoreApplication::exec(); // until LinkHost::exchangeEnded
        if (r.prompter.verbose)
            std::cerr << "Port " << ShownText(r.app.ComPortName) << ": low-latency mode "
                      << (r.port.lowLatency() ? "on" : "off (the driver does not offer it or refused it)")
                      << '\n';
    }
    const LinkResult& result = r.engine.lastResult();
    if (result.outcome == LinkOutcome::Aborted && stopSignals.received()) {
        Fail(ExchangeFailure(r.app, r.host, result));
        if (result.mode == LinkMode::Write && result.partialWrite.empty())
            std::cerr << "ztprog-cli: nothing was written: the radio holds what it held before.\n";
        return kExitStopped;
    }
    return result.ok() ? 0 : Fail(ExchangeFailure(r.app, r.host, result));
}

void PrintInfo(const AppState& app, const RadioInfoRecord& info) {
    auto row = [&](int id, const char* fallback, const std::string& value) {
        // The radio's texts are bytes of its own code page: only control characters are escaped.
        std::cout << OneLine(app.LangTextOr(id, fallback)) << ": " << ShownText(value, HighBytes::Legacy)
                  << '\n';
    };
    row(21002, "Sales area code", TrimFixed(info.SalesArea));
    row(21003, "Production batch number", info.ProductionBatch.trimmed());
    row(21004, "Customer code", info.CustomerCode.trimmed());
    // Model, band and version are the program's, not the radio's, but the information window
    // shows them with the rest, so they are printed in the same order.
    row(21005, "Model", info.InfoModel);
    row(21006, "Band", BandTextFromCode(info.InfoBandCode));
    row(21007, "Serial number", info.SerialNumber.trimmed());
    row(21008, "Factory date", info.FactoryDate.trimmed());
    row(21009, "Repair date", info.RepairDate.trimmed());
    row(21010, "Version information", info.InfoVersion);
    row(21011, "Repair reason", info.RepairReason.trimmed());
    row(21013, "Dealer code", info.DealerCode.trimmed());
    row(21014, "Stock-in date", info.StockInDate.trimmed());
    row(21015, "Sale date", info.SaleDate.trimmed());
    row(21016, "Handled by", info.HandledBy.trimmed());
}

int WriteImageFile(const std::string& path, const RadioImage& img) {
    FileError error;
    return WriteFileReplacing(path, img, &error) ? 0 : Fail("cannot write " + error.text());
}

// Saves the working copy as the pair `path` (and its channel file).
int SavePair(Run& r, const std::string& path) {
    r.app.DocFileName = path;
    r.app.IsUntitled = false;
    return SaveDocument(r.app, r.doc) ? 0 : FileFailure(r, "cannot write " + ShownText(path));
}

// ---- the commands ---------------------------------------------------------------------------

int CmdNew(Run& r) {
    return SavePair(r, r.file1);
}

int CmdDecode(Run& r) {
    FileError error;
    const auto bytes = ReadFileBytes(r.file1, kRadioImageSize + 1, &error);
    if (!bytes)
        return Fail("cannot read " + error.text());
    if (bytes->size() != kRadioImageSize)
        return Fail(ShownText(r.file1) + " is not a radio memory image (" + std::to_string(kRadioImageSize) +
                    " bytes)");
    std::copy(bytes->begin(), bytes->end(), r.engine.image().begin());
    AcceptReadImage(r.engine, r.app, r.doc);
    return SavePair(r, r.file2);
}

int CmdEncode(Run& r) {
    RadioImage img;
    ClearRadioImage(img);
    EncodeRadioImage(r.app, r.doc.work, img);
    return WriteImageFile(r.file2, img);
}

int CmdInfo(Run& r) {
    if (const int status = RunExchange(r, [&] { return r.engine.startInfoRead(); }))
        return status;
    PrintInfo(r.app, r.engine.radioInfo());
    return 0;
}

// With --verify: "verified", or one line for each channel (and the settings) that differs, each
// with every kind of difference it has.
int WriteResult(Run& r) {
    switch (r.engine.lastResult().verify) {
    case VerifyStatus::Verified:
        std::cout << "verified\n";
        return 0;
    case VerifyStatus::Differs:
        for (const std::string& line : DescribeDifferences(r.app, r.engine.verifyDifferences(), 0, 0))
            std::cout << line << '\n';
        std::cerr << "ztprog-cli: " << ShownLine(r.app.LangTextOr(33213, "The radio holds something else."))
                  << '\n';
        return kExitVerifyDiffers;
    case VerifyStatus::Unfinished:
        // A write whose acknowledgements came more than once was never confirmed at all.
        std::cerr << "ztprog-cli: "
                  << ShownLine(r.engine.lastResult().repeatedAcks
                                   ? r.engine.lastResult().text
                                   : r.app.LangTextOr(33214, "The write is not verified."))
                  << '\n';
        return kExitVerifyUnfinished;
    case VerifyStatus::NotRun:
        break;
    }
    return 0;
}

int CmdWrite(Run& r) {
    r.host.documentName = QFileInfo(QString::fromStdString(r.file1)).fileName().toStdString();
    if (const int status = RunExchange(r, [&] { return r.engine.startWrite(); }))
        return status;
    return WriteResult(r);
}

// The backup's memory image goes back into the radio byte for byte, after the radio's information
// is read: another model or band family is refused, another radio only with --other-radio.
int CmdRestore(Run& r) {
    if (!r.store)
        return Fail("restore needs the backups folder (not --no-backup)");
    std::string error;
    const auto entry = FindBackup(*r.store, r.file1, &error);
    if (!entry)
        return Fail(error);
    const auto image = ReadBackupImage(*entry, &error);
    if (!image)
        return Fail(error);
    r.host.documentName = QFileInfo(QString::fromStdString(entry->folder)).fileName().toStdString();
    const RestoreTarget target = RestoreTargetOf(*image, entry->serial);
    if (const int status = RunExchange(r, [&] { return r.engine.startRestore(*image, target); }))
        return status;
    std::cout << "restored " << ShownText(entry->folder) << '\n';
    return WriteResult(r);
}

// The backups kept, newest first: a header line and one tab-separated line a backup.
int CmdBackups(Run& r) {
    if (!r.store)
        return Fail("backups needs the backups folder (not --no-backup)");
    std::cout << "folder\ttime\tkind\tserial\tmodel\tdocument\tverified\tresult\tchannels\tsales area\t"
                 "customer code\n";
    // Fields come from files on disk: control characters (tabs among them) are shown escaped.
    auto path = [](const std::string& s) { return ShownText(OneLine(s)); };
    auto field = [](const std::string& s) { return ShownText(OneLine(s), HighBytes::Legacy); };
    for (const BackupEntry& e : r.store->list()) {
        const char* result = !IsWriteBackup(e.kind)           ? ""
                             : e.check == BackupCheck::Failed ? "failed"
                                                              : "written";
        std::cout << path(e.folder) << '\t' << BackupIsoTime(e) << '\t' << BackupKindText(e.kind) << '\t'
                  << field(e.serial) << '\t' << field(e.model) << '\t' << path(e.document) << '\t'
                  << BackupCheckText(e.check) << '\t' << result << '\t' << e.channelCount << '\t'
                  << field(e.salesArea) << '\t' << field(e.customerCode) << '\n';
    }
    return 0;
}

// read and image: the files are written only after the whole exchange succeeded, so a failed read
// leaves what was there untouched.
int CmdImage(Run& r) {
    if (const int status = RunExchange(r, [&] { return r.engine.startRead(); }))
        return status;
    return WriteImageFile(r.file1, r.engine.image());
}

int CmdRead(Run& r) {
    if (const int status = RunExchange(r, [&] { return r.engine.startRead(); }))
        return status;
    AcceptReadImage(r.engine, r.app, r.doc);
    return SavePair(r, r.file1);
}

// A pair as read from disk (the same checks as Open), as a document copy; the current model
// follows it. 0, or the exit status after saying why.
int LoadPairCopy(Run& r, const std::string& path, DocumentCopy& out) {
    LoadedPair pair;
    std::string detail;
    if (const int id = ReadPair(path, true, pair, &detail)) {
        Fail(r.app.LangTextOr(id, "The file cannot be opened.") + " " + detail);
        return kExitUsage;
    }
    Document scratch;
    InstallPair(r.app, scratch, pair);
    out = scratch.file;
    return 0;
}

// diff: one tab-separated line for each difference (section, channel or window, field, the value
// in the first document, the value in the other); 0 when there is none, 1 when there are, 2 when
// the comparison could not be made. Against the radio or a backup, both sides are compared as the
// radio holds them: a line is what a write of the document would change there.
int CmdDiff(Run& r) {
    DocumentCopy a;
    DocumentCopy b;
    if (!r.file2.empty() && LoadPairCopy(r, r.file2, b) != 0)
        return kExitUsage;
    if (LoadPairCopy(r, r.file1, a) != 0)
        return kExitUsage;
    std::vector<Difference> diffs;
    if (r.diffRadio) {
        // A read into the engine's image only: no document is changed or saved.
        if (RunExchange(r, [&] { return r.engine.startCompareRead(); }) != 0)
            return kExitUsage;
        diffs = CompareWithRadio(r.app, a, r.engine.image());
    } else if (!r.diffBackup.empty()) {
        if (!r.store) {
            Fail("diff --backup needs the backups folder (not --no-backup)");
            return kExitUsage;
        }
        std::string error;
        const auto entry = FindBackup(*r.store, r.diffBackup, &error);
        const auto image = entry ? ReadBackupImage(*entry, &error) : std::nullopt;
        if (!image) {
            Fail(error);
            return kExitUsage;
        }
        diffs = CompareWithRadio(r.app, a, *image);
    } else {
        diffs = CompareDocuments(r.app, a, b);
    }
    std::cout << DifferencesAsTabLines(r.app, diffs) << std::flush;
    return diffs.empty() ? 0 : kExitDiffers;
}

} // namespace ztcli

// What the history remembers of a folder, kept two ways: the text file it is kept in (one line a
// file, read on a few threads) and an SQLite database in the same cache folder, one row a file.
// Both hold the same: each file's size and times, what was read of it and what the listing made
// of it; both are asked the one question the History and Detectors boxes ask, every record with
// every field, newest first. Printed: the time to write each (once), its size, and the time to
// read it back whole, a median of 5 (the database on one connection, and on a connection for each
// processor, each reading its share of the rows).
//   build/bench/cache_store_bench [records ...]
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "bench_figures.h"
#include "configuration_history.h"
#include "configuration_image.h"
#include "history_cache.h"
#include "own_history.h"
#include "whole_file.h"

namespace {

// Makes one set of records in memory, writes it as the history's text cache and as an SQLite
// table, and times reading each back. TimeText and TimeDatabase take the set as const, so both
// stores hold the same data and the reading threads share it without a lock. Listing order ties
// the parts together: made.listed maps a place in the list to an index in kept and stamps, and
// both readers return records in that order. A failed check makes main return 1 before it prints
// figures for that count.
double MillisecondsOf(const auto& work) {
    const auto start = Clock::now();
    work();
    return Milliseconds(Clock::now() - start).count();
}

// Records as a folder of 2,000 named detectors on four ports holds them, one a minute, newest
// first, each read from the text the history keeps; with the size and times of its file.
struct Remembered {
    // kept, stamps and names run in parallel, oldest record first; listed holds indexes into them,
    // newest first.
    std::vector<KeptConfiguration> kept;
    std::vector<FileStamp> stamps;
    std::vector<std::size_t> listed;
    std::vector<std::string> names;
};

Remembered MadeRecords(std::size_t count) {
    Remembered made;
    const auto start = std::chrono::system_clock::time_point(std::chrono::seconds(1765000000));
    for (std::size_t i = 0; i < count; ++i) {
        HistoryRecord record;
        record.event = static_cast<HistoryEvent>(i % 4);
        record.readBack = ReadBack::Verified;
        record.image = EncodeImage(PresetLevels());
        // Only bytes 1 to 35 are varied, so byte 0 stays as encoded and the image must hold at
        // least 36 bytes. The value may be zero, as it is for i = 0, so an image has to be handled
        // by its length and not as a C string.
        record.image[1 + i % 35] = static_cast<char>(i % 251);
        record.port = "COM" + std::to_string(33 + i % 4);
        record.device = "/dev/ttyUSB" + std::to_string(i % 4);
        record.lead = "CFG: ";
        // 500 junctions of four loops give 2,000 names before one repeats: i = 5 and i = 2005 both
        // give "Junction 1 / loop 2". That is why hasEarlier below starts at i = 2000.
        record.detectorName = "Junction " + std::to_string(i / 4 % 500) + " / loop " + std::to_string(i % 4 + 1);
        record.time = start + std::chrono::minutes(i);
        const std::string name = HistoryFileName(record, 1);
        KeptConfiguration kept = KeptConfigurationFromText(HistoryFileText(record, "cache_store_bench"), name);
        kept.keptAt = 1765000000000LL + static_cast<long long>(i) * 60000;
        kept.hasEarlier = i >= 2000;
        if (kept.hasEarlier) kept.changedKeys = {"1: ppc 1"};
        // keptAt counts milliseconds and the stamp nanoseconds, hence the factor of a million; the
        // result, about 1.8e18, still fits a signed 64-bit number. The stamp has to be made before
        // kept is moved from.
        made.stamps.push_back({static_cast<std::uint64_t>(400 + i % 7), kept.keptAt * 1'000'000, kept.keptAt * 1'000'000});
        made.names.push_back(name);
        made.kept.push_back(std::move(kept));
    }
    // With three records this gives 2, 1, 0: the last one made is the newest and is listed first.
    for (std::size_t k = 0; k < count; ++k) made.listed.push_back(count - 1 - k);
    return made;
}

// The text file, as the history keeps and reads it.
struct TextFigures {
    double written = 0, read = 0;
    std::uintmax_t bytes = 0;
};

bool TimeText(const Remembered& made, const std::string& folder, const std::string& file, TextFigures& figures) {
    std::string error;
    figures.written = MillisecondsOf([&] {
        if (!ReplaceFileWhole(file, CacheText(folder, made.kept, made.stamps, made.listed), error))
            std::fprintf(stderr, "%s\n", error.c_str());
    });
    figures.bytes = std::filesystem::file_size(file);
    // These are views into made.names, which has to outlive every run below; no text is copied.
    std::vector<std::string_view> names(made.names.begin(), made.names.end());
    std::vector<double> reads;
    for (int run = 0; run < 5; ++run) {
        // Each run starts with empty vectors and a new HistoryCache, so no run can profit from
        // what an earlier object had loaded.
        std::vector<KeptConfiguration> kept;
        std::vector<std::size_t> listed;
        bool held = false;
        reads.push_back(MillisecondsOf([&] {
            HistoryCache cache(file, folder);
            held = cache.RememberedListing(names, made.stamps, kept, listed);
        }));
        // Checked outside the timed part. The sizes are compared before front() is called, and
        // since main asks for at least one record, equal sizes mean there is a first element.
        if (!held || kept.size() != made.kept.size() || kept.front().fileName != made.kept[made.listed[0]].fileName) {
            std::fprintf(stderr, "the text cache did not give the records back\n");
            return false;
        }
    }
    figures.read = Median(reads);
    return true;
}

// The database: one row a file, in the order listed, each field a column.
constexpr const char* Schema =
    "CREATE TABLE files (listed INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE, size INTEGER, modified INTEGER, "
    "changed INTEGER, fingerprint INTEGER, image BLOB, event TEXT, utc TEXT, local TEXT, port TEXT, device TEXT, "
    "lead TEXT, program TEXT, note TEXT, detector TEXT, visit_note TEXT, technician TEXT, source TEXT, computer "
    "TEXT, practice INTEGER, kept_at INTEGER, has_earlier INTEGER, copy_of TEXT, changed_keys TEXT)";
// The INSERT names no columns, so SQLite demands exactly one value for each column of Schema: a
// column added there needs this number, a bind in WriteDatabase and a read in ReadRows changed
// with it.
constexpr int Columns = 25;

// SQLite reports success in three ways: OK from most calls, DONE from a step that has finished,
// ROW from a step that has a row to give. The message comes from the connection's latest error, so
// it must be asked for before another call replaces it.
bool Done(sqlite3* db, int result, const char* what) {
    if (result == SQLITE_OK || result == SQLITE_DONE || result == SQLITE_ROW) return true;
    std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(db));
    return false;
}

// SQLITE_STATIC makes SQLite keep the pointer instead of a copy, so the text must stay alive and
// unchanged until the statement has been stepped. A temporary must not be passed here.
void BindText(sqlite3_stmt* statement, int column, const std::string& text) {
    sqlite3_bind_text(statement, column, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

std::string Joined(const std::vector<std::string>& keys) {
    std::string text;
    for (const std::string& key : keys) text += (text.empty() ? "" : "\n") + key;
    return text;
}

bool WriteDatabase(const Remembered& made, const std::string& file) {
    // main uses the same file name for each count, and CREATE TABLE would fail on the table left
    // by the count before. Removing a file that does not exist is no error.
    std::filesystem::remove(file);
    sqlite3* db = nullptr;
    if (!Done(db, sqlite3_open(file.c_str(), &db), "open")) return false;
    bool ok = Done(db, sqlite3_exec(db, Schema, nullptr, nullptr, nullptr), "schema") &&
              Done(db, sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), "begin");
    sqlite3_stmt* insert = nullptr;
    std::string sql = "INSERT INTO files VALUES (?";
    for (int i = 1; i < Columns; ++i) sql += ",?";
    ok = ok && Done(db, sqlite3_prepare_v2(db, (sql + ")").c_str(), -1, &insert, nullptr), "prepare");
    for (std::size_t k = 0; ok && k < made.listed.size(); ++k) {
        const std::size_t i = made.listed[k];
        const KeptConfiguration& f = made.kept[i];
        const FileStamp& stamp = made.stamps[i];
        // The row's number is its place in the list, counted from 0 without gaps; ReadRows relies
        // on this to find the slot for each row.
        sqlite3_bind_int64(insert, 1, static_cast<sqlite3_int64>(k));
        BindText(insert, 2, f.fileName);
        sqlite3_bind_int64(insert, 3, static_cast<sqlite3_int64>(stamp.size));
        sqlite3_bind_int64(insert, 4, stamp.modified);
        sqlite3_bind_int64(insert, 5, stamp.changed);
        // SQLite integers are signed, so a fingerprint of 2^63 or more is stored as a negative
        // number; the cast back in ReadRows restores the same 64 bits.
        sqlite3_bind_int64(insert, 6, static_cast<sqlite3_int64>(f.fingerprint));
        sqlite3_bind_blob(insert, 7, f.image.data(), static_cast<int>(f.image.size()), SQLITE_STATIC);
        const std::string* texts[] = {&f.event, &f.utcTime, &f.localTime, &f.port, &f.device, &f.lead,
                                      &f.program, &f.note, &f.detectorName, &f.visitNote, &f.technician,
                                      &f.sourceFile, &f.computer};
        // Parameters count from 1 and result columns from 0, so these 13 texts go to 8 to 20 here
        // and are read from 7 to 19 in ReadRows. Both arrays must keep the order of the columns in
        // Schema.
        for (int t = 0; t < 13; ++t) BindText(insert, 8 + t, *texts[t]);
        sqlite3_bind_int(insert, 21, f.practice);
        sqlite3_bind_int64(insert, 22, f.keptAt);
        sqlite3_bind_int(insert, 23, f.hasEarlier);
        BindText(insert, 24, f.copyOf);
        const std::string keys = Joined(f.changedKeys);
        // keys dies at the end of this turn while the statement still holds the binding, so SQLite
        // is told to take its own copy.
        sqlite3_bind_text(insert, 25, keys.data(), static_cast<int>(keys.size()), SQLITE_TRANSIENT);
        // A statement that has been stepped must be reset before it takes new values. The reset
        // keeps the old bindings, but each turn overwrites all 25.
        ok = Done(db, sqlite3_step(insert), "insert") && Done(db, sqlite3_reset(insert), "reset");
    }
    // The statement goes before the connection, since sqlite3_close refuses to close while one is
    // open. After a failed insert there is no COMMIT, and closing rolls the transaction back.
    sqlite3_finalize(insert);
    ok = ok && Done(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), "commit");
    sqlite3_close(db);
    return ok;
}

std::string TextOf(sqlite3_stmt* row, int column) {
    // A NULL column gives a null pointer, which becomes an empty string. The text is fetched
    // before its length, so that the length is that of the UTF-8 form.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, column))) : std::string();
}

// The rows listed from `first` to `end`, on a connection of its own, into kept[first..end), each
// checked against the stamp of its file as the folder's listing gives it.
bool ReadRows(const std::string& file, const Remembered& made, std::size_t first, std::size_t end,
              std::vector<KeptConfiguration>& kept) {
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    bool ok = Done(db, sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), "open") &&
              Done(db, sqlite3_prepare_v2(db, "SELECT * FROM files WHERE listed >= ? AND listed < ? ORDER BY listed", -1,
                                          &select, nullptr), "prepare");
    if (ok) {
        sqlite3_bind_int64(select, 1, static_cast<sqlite3_int64>(first));
        sqlite3_bind_int64(select, 2, static_cast<sqlite3_int64>(end));
    }
    // k follows the listed number of the row, which works because the query is ordered and the
    // numbers have no gaps. A missing row would leave k short of end and fail the share.
    std::size_t k = first;
    int stepped = SQLITE_DONE;
    for (; ok && (stepped = sqlite3_step(select)) == SQLITE_ROW; ++k) {
        KeptConfiguration& f = kept[k];
        f.fileName = TextOf(select, 1);
        const FileStamp stamp{static_cast<std::uint64_t>(sqlite3_column_int64(select, 2)), sqlite3_column_int64(select, 3),
                              sqlite3_column_int64(select, 4)};
        // A stamp that differs ends the loop before the next step, though the rest of this row is
        // still filled in.
        ok = stamp == made.stamps[made.listed[k]];
        f.fingerprint = static_cast<std::uint64_t>(sqlite3_column_int64(select, 5));
        f.image.assign(static_cast<const char*>(sqlite3_column_blob(select, 6)),
                       static_cast<std::size_t>(sqlite3_column_bytes(select, 6)));
        std::string* texts[] = {&f.event, &f.utcTime, &f.localTime, &f.port, &f.device, &f.lead, &f.program,
                                &f.note, &f.detectorName, &f.visitNote, &f.technician, &f.sourceFile, &f.computer};
        for (int t = 0; t < 13; ++t) *texts[t] = TextOf(select, 7 + t);
        f.practice = sqlite3_column_int(select, 20);
        f.keptAt = sqlite3_column_int64(select, 21);
        f.hasEarlier = sqlite3_column_int(select, 22);
        f.copyOf = TextOf(select, 23);
        const std::string keys = TextOf(select, 24);
        f.changedKeys.clear();
        // For "a\nb" the first turn takes "a" and moves to 2; the second finds no newline, takes
        // "b" up to the size of 3 and moves to 4, which ends the loop. Empty text has to be kept
        // out, or it would give one empty key instead of none.
        for (std::size_t at = 0; !keys.empty() && at <= keys.size();) {
            const std::size_t line = std::min(keys.find('\n', at), keys.size());
            f.changedKeys.push_back(keys.substr(at, line - at));
            at = line + 1;
        }
        f.readable = true;
    }
    // Every row of the share, and no error in between.
    ok = ok && stepped == SQLITE_DONE && k == end;
    sqlite3_finalize(select);
    sqlite3_close(db);
    return ok;
}

struct DatabaseFigures {
    double written = 0, readOnOne = 0, readOnMany = 0;
    std::uintmax_t bytes = 0;
    unsigned connections = 0;
};

// Each run reads on one connection and then on many, so a slow spell of the machine tends to touch
// both series. Opening the connections, sizing the vector and starting and joining the threads all
// count in the times.
bool TimeDatabase(const Remembered& made, const std::string& file, DatabaseFigures& figures) {
    bool ok = true;
    figures.written = MillisecondsOf([&] { ok = WriteDatabase(made, file); });
    if (!ok) return false;
    figures.bytes = std::filesystem::file_size(file);
    // hardware_concurrency may return 0 when the number is not known, and the share below divides
    // by this.
    figures.connections = std::max(1u, std::thread::hardware_concurrency());
    std::vector<double> one, many;
    const std::size_t count = made.kept.size();
    for (int run = 0; run < 5 && ok; ++run) {
        std::vector<KeptConfiguration> kept;
        one.push_back(MillisecondsOf([&] {
            kept.resize(count);
            ok = ReadRows(file, made, 0, count, kept);
        }));
        ok = ok && kept.back().fileName == made.kept[made.listed.back()].fileName;
        std::vector<KeptConfiguration> shared;
        many.push_back(MillisecondsOf([&] {
            // Sized before any thread starts: each thread then writes only its own elements, and
            // the vector never grows under the others.
            shared.resize(count);
            std::vector<std::thread> threads;
            // char and not bool, because vector<bool> packs its flags into shared words, and
            // threads setting neighbouring flags would race.
            std::vector<char> read(figures.connections);
            // Rounded up so that no row is left over: 100,000 rows on 12 connections give shares
            // of 8,334, the last one 8,326. With 5 rows on 8 connections the share is 1, and the
            // last three threads get an empty range, which ReadRows accepts.
            const std::size_t share = (count + figures.connections - 1) / figures.connections;
            for (unsigned t = 0; t < figures.connections; ++t)
                threads.emplace_back([&, t] {
                    const std::size_t first = std::min(count, t * share);
                    read[t] = ReadRows(file, made, first, std::min(count, first + share), shared);
                });
            for (std::thread& thread : threads) thread.join();
            ok = ok && std::all_of(read.begin(), read.end(), [](char done) { return done; });
        }));
        ok = ok && shared.back().fileName == made.kept[made.listed.back()].fileName;
    }
    if (!ok) {
        std::fprintf(stderr, "the database did not give the records back\n");
        return false;
    }
    figures.readOnOne = Median(one);
    figures.readOnMany = Median(many);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const OwnHistoryFolder own("cache-store-bench");
    std::vector<std::size_t> sizes;
    // atoi gives 0 for text that is no number, so that and negative values become 1. The clamp
    // comes before the cast, which would turn a negative number into a huge size, and the checks
    // that use front() and back() need at least one record.
    for (int i = 1; i < argc; ++i) sizes.push_back(static_cast<std::size_t>(std::max(1, std::atoi(argv[i]))));
    if (sizes.empty()) sizes = {100000};
    for (const std::size_t count : sizes) {
        const Remembered made = MadeRecords(count);
        // Nothing here writes record files to this folder; its path is passed to both CacheText
        // and HistoryCache, so the cache is written and read for the same folder.
        const std::string folder = (own.Folder() / "history").string();
        TextFigures text;
        DatabaseFigures database;
        if (!TimeText(made, folder, (own.Folder() / "records.cache").string(), text) ||
            !TimeDatabase(made, (own.Folder() / "records.sqlite").string(), database))
            return 1;
        std::printf("%zu records; medians of 5 in milliseconds\n", count);
        std::printf("  %-44s %9.1f written once, %6.1f MB\n", "text file", text.written, text.bytes / 1e6);
        std::printf("  %-44s %9.1f\n", "  read back, on a few threads", text.read);
        std::printf("  %-44s %9.1f written once, %6.1f MB\n", "SQLite database", database.written,
                    database.bytes / 1e6);
        std::printf("  %-44s %9.1f\n", "  read back, one connection", database.readOnOne);
        std::printf("  %-44s %9.1f   (%u connections)\n", "  read back, a connection a thread", database.readOnMany,
                    database.connections);
    }
    return 0;
}

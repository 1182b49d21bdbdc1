// What lies at the record's name and at its staging name: a record that exists but cannot
// be read is kept and never replaced, and nothing planted beside it redirects a save.
// Each case runs in a child process under an alarm, so a save that blocks (on a FIFO)
// fails the test instead of hanging it.
#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "DataFixture.h"
#include "data/RecordLock.h"
#include "data/RecordStore.h"
#include "data/SaveRecord.h"
#include "data/uiRms.h"

namespace {

namespace fs = std::filesystem;
using SavePlace = DataTest;

struct ChildResult {
    bool finished = false;  // exited by itself with status 0 (no signal, no alarm)
    std::string report;
};

// Runs `body` in a child; its return value comes back as the report.
ChildResult inChild(const std::function<std::string()>& body) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid < 0) return {};
    if (pid == 0) {
        ::close(fds[0]);
        ::alarm(10);
        const std::string report = body();
        (void)!::write(fds[1], report.data(), report.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    ChildResult result;
    char buf[1024];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
        result.report.append(buf, size_t(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    result.finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return result;
}

// What is at `p`, without following a link: its kind and, for a file or a link, what it
// holds or names. Two equal snapshots mean the place was left alone.
std::string snapshot(const fs::path& p) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) return "nothing";
    if (S_ISLNK(st.st_mode)) return "link to " + fs::read_symlink(p).string();
    if (S_ISDIR(st.st_mode)) return "directory";
    if (S_ISFIFO(st.st_mode)) return "fifo";
    if (!S_ISREG(st.st_mode)) return "other";
    FILE* f = std::fopen(p.c_str(), "rb");
    if (f == nullptr) return "file, unreadable here";
    std::string bytes(size_t(st.st_size), '\0');
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    std::fclose(f);
    return "file " + std::to_string(st.st_mode & 0777) + ": " + bytes;
}

int savedDiamonds(const fs::path& p) {
    FILE* f = std::fopen(p.c_str(), "rb");
    if (f == nullptr) return -1;
    const SaveRecord r = SaveRecord::read(f);
    std::fclose(f);
    return r.curZuan;
}

// Without root's override of file permissions, so that "permission denied" happens for
// real; false when this process may not change its user.
bool dropToUnprivilegedUser() {
    if (::geteuid() != 0) return true;
    return ::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0;
}

TEST_F(SavePlace, RecordThatCannotBeReadIsKeptAndNotReplaced) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& record, const fs::path& elsewhere)> plant;
        const char* reason;  // in the one line logged
        bool unprivileged;
    };
    const Case cases[] = {
        {"no read permission",
         [](const fs::path& record, const fs::path&) { ::chmod(record.c_str(), 0); },
         "Permission denied", true},
        {"symbolic link loop",
         [](const fs::path& record, const fs::path&) {
             fs::remove(record);
             fs::create_symlink(record.filename(), record);
         },
         "symbolic link", false},
        {"symbolic link to a record elsewhere",
         [](const fs::path& record, const fs::path& elsewhere) {
             fs::rename(record, elsewhere);
             fs::create_symlink(elsewhere, record);
         },
         "symbolic link", false},
        {"directory",
         [](const fs::path& record, const fs::path&) {
             fs::remove(record);
             fs::create_directory(record);
         },
         "directory", false},
        {"FIFO",
         [](const fs::path& record, const fs::path&) {
             fs::remove(record);
             ::mkfifo(record.c_str(), 0600);
         },
         "FIFO", false},
    };
    const fs::path elsewhere = dir / "elsewhere";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(recordFile());
        fs::remove_all(elsewhere);
        // A record worth keeping: well into the game, with many diamonds.
        uiData::curZuan = 12345;
        uiData::curMapID = 41;
        uiRms::writeRMS();
        ASSERT_EQ(savedDiamonds(recordFile()), 12345);
        c.plant(recordFile(), elsewhere);
        // Another user must be able to write here, or a wrong save could not happen.
        if (c.unprivileged) fs::permissions(dir, fs::perms::all);
        const std::string recordBefore = snapshot(recordFile());
        const std::string elsewhereBefore = snapshot(elsewhere);

        // A launch, then the home screen's first save.
        const ChildResult run = inChild([&]() -> std::string {
            if (c.unprivileged && !dropToUnprivilegedUser()) return "skip";
            problems.clear();
            uiData::resetToDefaults();
            uiRms::readRMS();
            std::string report = std::to_string(uiData::curZuan) + " " +
                                 (uiRms::isSaving() ? "saving" : "not saving") + "\n";
            uiData::curZuan = 5;
            uiRms::writeRMS();
            for (const std::string& line : problems) report += line + "\n";
            return report;
        });
        if (run.report == "skip") {
            ADD_FAILURE() << "cannot change to an unprivileged user to check permissions";
            continue;
        }
        ASSERT_TRUE(run.finished) << "the launch or the save did not end: " << run.report;
        const size_t firstEnd = run.report.find('\n');
        EXPECT_EQ(run.report.substr(0, firstEnd), "100 not saving");
        const std::string logged = run.report.substr(firstEnd + 1);
        EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << logged;
        EXPECT_NE(logged.find(recordFile().string()), std::string::npos) << logged;
        EXPECT_NE(logged.find(c.reason), std::string::npos) << logged;
        EXPECT_NE(logged.find("not being saved"), std::string::npos) << logged;

        EXPECT_EQ(snapshot(recordFile()), recordBefore);
        EXPECT_EQ(snapshot(elsewhere), elsewhereBefore);
        EXPECT_FALSE(fs::exists(RecordStore::temporaryPath(recordFile().string())));
        fs::permissions(dir, fs::perms::owner_all);
    }
}

TEST_F(SavePlace, NothingAtTheStagingNameRedirectsOrBlocksASave) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& staged, const fs::path& outside)> plant;
    };
    const fs::path outside = dir / "outside";
    const fs::path created = dir / "created";
    const Case cases[] = {
        {"symbolic link to another file",
         [](const fs::path& staged, const fs::path& target) {
             fs::create_symlink(target, staged);
         }},
        {"dangling symbolic link",
         [&](const fs::path& staged, const fs::path&) { fs::create_symlink(created, staged); }},
        {"hard link to another file",
         [](const fs::path& staged, const fs::path& target) {
             fs::create_hard_link(target, staged);
         }},
        {"FIFO", [](const fs::path& staged, const fs::path&) { ::mkfifo(staged.c_str(), 0600); }},
        {"file anyone may read, left by an earlier save",
         [this](const fs::path& staged, const fs::path&) {
             writeBytes(staged, "half a record");
             ::chmod(staged.c_str(), 0666);
         }},
    };
    const fs::path staged = RecordStore::temporaryPath(recordFile().string());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(recordFile());
        fs::remove_all(staged);
        fs::remove_all(created);
        uiData::curZuan = 12345;
        uiRms::writeRMS();
        writeBytes(outside, "someone else's file\n");
        const std::string outsideBefore = snapshot(outside);
        c.plant(staged, outside);

        // Planted during the session: the next save must cope with it.
        const ChildResult run = inChild([&] {
            problems.clear();
            uiData::curZuan = 777;
            uiRms::writeRMS();
            std::string report;
            for (const std::string& line : problems) report += line + "\n";
            return report;
        });
        ASSERT_TRUE(run.finished) << "the save did not end: " << run.report;
        EXPECT_EQ(run.report, "");

        EXPECT_EQ(snapshot(outside), outsideBefore);
        EXPECT_FALSE(fs::exists(fs::symlink_status(created)));
        EXPECT_FALSE(fs::exists(fs::symlink_status(staged)));
        // The record is a regular file of its own, readable by its owner only.
        struct stat st {};
        ASSERT_EQ(::lstat(recordFile().c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_EQ(st.st_nlink, 1u);
        EXPECT_EQ(savedDiamonds(recordFile()), 777);
    }
}

TEST_F(SavePlace, StagingFileLeftByAnInterruptedSaveIsRemovedAtLaunch) {
    uiData::curZuan = 4321;
    uiRms::writeRMS();
    const fs::path staged = RecordStore::temporaryPath(recordFile().string());
    const fs::path outside = dir / "outside";
    for (bool asLink : {false, true}) {
        SCOPED_TRACE(asLink ? "a link" : "a file");
        writeBytes(outside, "someone else's file\n");
        if (asLink)
            fs::create_symlink(outside, staged);
        else
            writeBytes(staged, std::string(300, 'x'));
        uiData::resetToDefaults();
        uiRms::readRMS();
        EXPECT_EQ(uiData::curZuan, 4321);
        EXPECT_TRUE(uiRms::isSaving());
        EXPECT_FALSE(fs::exists(fs::symlink_status(staged)));
        EXPECT_EQ(readBytes(outside), "someone else's file\n");
    }
    EXPECT_TRUE(problems.empty());
}

// Two copies of the game on one data folder: the second finds the folder held, says so in
// one line and plays on without saving, so neither replaces the other's record.
TEST_F(SavePlace, SecondCopyOnTheFolderPlaysWithoutSavingAndSaysSoOnce) {
    uiData::curZuan = 4321;
    uiRms::writeRMS();
    const std::string before = readBytes(recordFile());
    const ChildResult run = inChild([&] {
        // A copy of its own: not the hold on the folder it was forked with.
        RecordLock::release();
        problems.clear();
        uiData::resetToDefaults();
        uiRms::readRMS();
        std::string report = std::to_string(uiData::curZuan) +
                             (uiRms::isSaving() ? " saving" : " not saving") +
                             (uiRms::isProgressSafe() ? " safe" : " unsafe") + "\n";
        for (int i = 0; i < 5; ++i) {
            uiData::curZuan = 5 + i;
            uiRms::writeRMS();
            uiRms::savePending();
        }
        for (const std::string& line : problems) report += line + "\n";
        return report;
    });
    ASSERT_TRUE(run.finished) << run.report;
    const size_t firstEnd = run.report.find('\n');
    EXPECT_EQ(run.report.substr(0, firstEnd), "4321 not saving unsafe");
    const std::string logged = run.report.substr(firstEnd + 1);
    EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << logged;
    EXPECT_NE(logged.find("in use by another copy of the game"), std::string::npos) << logged;
    EXPECT_NE(logged.find(RecordLock::lockPath(recordFile().string())), std::string::npos)
        << logged;
    EXPECT_EQ(readBytes(recordFile()), before);
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();

    // The first copy saves on.
    uiData::curZuan = 99;
    uiRms::writeRMS();
    EXPECT_EQ(savedDiamonds(recordFile()), 99);
    EXPECT_TRUE(problems.empty());
}

// A save that fails is kept pending: it is said once, the notice condition holds, and the
// progress lands at the next chance once the fault is mended.
TEST_F(SavePlace, FailedSaveIsSaidOnceAndLandsWhenTheFolderMends) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& data)> breakIt;
        std::function<void(const fs::path& data)> mend;
        const char* reason;  // in the one line logged
        bool beforeLaunch = false;
    };
    const fs::path nowhere = dir / "nowhere";
    auto staged = [](const fs::path& data) {
        return fs::path(RecordStore::temporaryPath((data / "nightvane_rms_db").string()));
    };
    const Case cases[] = {
        {"a directory that is not ours at the staging name",
         [&](const fs::path& data) { fs::create_directories(staged(data) / "theirs"); },
         [&](const fs::path& data) { fs::remove_all(staged(data)); }, "not empty"},
        {"a file where the folder should be",
         [this](const fs::path& data) {
             fs::remove_all(data);
             writeBytes(data, "a file");
         },
         [](const fs::path& data) {
             fs::remove(data);
             fs::create_directory(data);
         },
         "Not a directory"},
        {"a file where the folder should be, from the launch on",
         [this](const fs::path& data) {
             fs::remove_all(data);
             writeBytes(data, "a file");
         },
         [](const fs::path& data) {
             fs::remove(data);
             fs::create_directory(data);
         },
         "Not a directory", true},
        {"the folder a dangling link",
         [&](const fs::path& data) {
             fs::remove_all(data);
             fs::create_symlink(nowhere, data);
         },
         [&](const fs::path&) { fs::create_directory(nowhere); }, "No such file or directory"},
        {"a full disk (the file-size limit)",
         [](const fs::path&) {
             rlimit small{512, RLIM_INFINITY};
             ::setrlimit(RLIMIT_FSIZE, &small);
         },
         [](const fs::path&) {
             rlimit none{RLIM_INFINITY, RLIM_INFINITY};
             ::setrlimit(RLIMIT_FSIZE, &none);
         },
         "File too large"},
    };
    const fs::path data = dir / "data";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(data);
        fs::remove_all(nowhere);
        fs::create_directory(data);
        const ChildResult run = inChild([&] {
            nv::FileUtils::getInstance().setWritablePath(data.string() + "/");
            if (c.beforeLaunch) c.breakIt(data);
            uiData::resetToDefaults();
            uiRms::readRMS();
            if (!c.beforeLaunch) {
                uiRms::writeRMS();
                problems.clear();
                c.breakIt(data);
            }
            uiData::curZuan = 250;  // a login claim, say
            uiRms::writeRMS();
            uiRms::writeRMS();  // the next save point, the same fault
            std::string report = uiRms::isProgressSafe() ? "safe" : "unsafe";
            c.mend(data);
            report += uiRms::savePending() ? " saved" : " pending";
            report += uiRms::isProgressSafe() ? " safe\n" : " unsafe\n";
            for (const std::string& line : problems) report += line + "\n";
            return report;
        });
        ASSERT_TRUE(run.finished) << run.report;
        const size_t firstEnd = run.report.find('\n');
        EXPECT_EQ(run.report.substr(0, firstEnd), "unsafe saved safe");
        const std::string logged = run.report.substr(firstEnd + 1);
        EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << logged;
        EXPECT_NE(logged.find(c.reason), std::string::npos) << logged;
        EXPECT_EQ(savedDiamonds(data / "nightvane_rms_db"), 250);
    }
}

// What saves killed mid-write leave at the staging names (this version's, another
// process's, or the single name older versions used) is cleared at launch; a directory
// with something in it is not ours, and is reported and left.
TEST_F(SavePlace, StagingLeftoversAreClearedAtLaunchAndWhatIsNotOursIsReported) {
    uiData::curZuan = 4321;
    uiRms::writeRMS();
    const std::string record = recordFile().string();
    const fs::path legacy = record + ".tmp";
    const fs::path otherProcess = record + ".tmp.99999";
    writeBytes(otherProcess, "half a record");
    fs::create_directory(legacy);
    fs::create_directory(RecordStore::temporaryPath(record));
    fs::create_directories(dir / "nightvane_rms_db.tmp.7" / "theirs");
    problems.clear();
    uiData::resetToDefaults();
    uiRms::readRMS();
    EXPECT_EQ(uiData::curZuan, 4321);
    EXPECT_FALSE(fs::exists(fs::symlink_status(legacy)));
    EXPECT_FALSE(fs::exists(fs::symlink_status(otherProcess)));
    EXPECT_FALSE(fs::exists(fs::symlink_status(RecordStore::temporaryPath(record))));
    EXPECT_TRUE(fs::exists(dir / "nightvane_rms_db.tmp.7" / "theirs"));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("nightvane_rms_db.tmp.7 is a directory that is not empty"),
              std::string::npos)
        << problems[0];
    // Saving goes on beside it.
    uiData::curZuan = 5;
    uiRms::writeRMS();
    EXPECT_EQ(savedDiamonds(recordFile()), 5);
}

}  // namespace

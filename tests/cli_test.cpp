// loopset-cli as a technician's script runs it: against the simulated detector, with the exit
// statuses and messages a script relies on.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "configuration_file.h"
#include "detector_sim.h"

namespace {

using namespace std::chrono_literals;

struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

std::string Slurp(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class CommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("loopset-cli-test-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    void StartDetector(DetectorSimOptions options = {}) {
        options.resetAfterOpen = 50ms;  // the technician presses RESET
        sim = std::make_unique<DetectorSim>(std::move(options));
        sim->Start();
    }
    CliRun Cli(const std::string& arguments) {
        const auto out = folder / "out", err = folder / "err";
        const std::string command = std::string(LOOPSET_CLI) + " " + arguments + " >" + out.string() +
                                    " 2>" + err.string() + " </dev/null";
        const int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(out), Slurp(err)};
    }
    std::string File(const std::string& name, const std::string& image) {
        const std::string path = (folder / name).string();
        std::ofstream(path, std::ios::binary) << FormatConfiguration(image, "");
        return path;
    }

    std::filesystem::path folder;
    std::unique_ptr<DetectorSim> sim;
};

TEST_F(CommandLine, ReadsTheDetectorIntoAFileOrStandardOutput) {
    std::string image = FactoryImage();
    image[0] = 12;
    image[20] = 0;
    DetectorSimOptions options;
    options.image = image;
    StartDetector(options);
    const CliRun toFile = Cli("read --no-prompt " + sim->LinePath() + " -o " + (folder / "site.loopset").string());
    EXPECT_EQ(toFile.status, 0) << toFile.err;
    EXPECT_EQ(toFile.err, "Press the detector's RESET button now.\n");
    std::string read, error;
    ASSERT_TRUE(ReadConfigurationFile((folder / "site.loopset").string(), read, error)) << error;
    EXPECT_EQ(read, image);
    EXPECT_NE(Slurp(folder / "site.loopset").find("# read from " + sim->LinePath() + " on "), std::string::npos);
    EXPECT_NE(Slurp(folder / "site.loopset").find("; lead text \"CFG: \"\n"), std::string::npos);

    const CliRun toOutput = Cli("read " + sim->LinePath());
    EXPECT_EQ(toOutput.status, 0) << toOutput.err;
    ASSERT_TRUE(ParseConfiguration(toOutput.out, "-", read, error)) << error;
    EXPECT_EQ(read, image);
}

TEST_F(CommandLine, WritesAndVerifies) {
    StartDetector();
    std::string image = FactoryImage();
    image[33] = 1;
    image[0] = 2;
    const CliRun run = Cli("write " + sim->LinePath() + " " + File("new.loopset", image));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(sim->Image(), image);
    EXPECT_NE(run.err.find("Programmed and verified"), std::string::npos) << run.err;
    EXPECT_EQ(sim->CommandsReceived(), "SPR");
}

TEST_F(CommandLine, ADetectorThatStoresAnotherValueFailsVerification) {
    DetectorSimOptions options;
    options.corruptedImageByte = 21;  // sensitivity 3's detect threshold
    StartDetector(options);
    const CliRun run = Cli("write " + sim->LinePath() + " " + File("new.loopset", FactoryImage()));
    EXPECT_EQ(run.status, 4);
    EXPECT_NE(run.err.find("loopset-cli: verification failed"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("  sensitivity 3: wrote <100><64>, the detector holds <101><64>\n"), std::string::npos)
        << run.err;
}

TEST_F(CommandLine, PortAndDeviceFailuresEndWithStatus3InOneLine) {
    DetectorSimOptions options;
    options.silent = true;
    StartDetector(options);
    const CliRun silent = Cli("read " + sim->LinePath());
    EXPECT_EQ(silent.status, 3);
    EXPECT_EQ(silent.err, "Press the detector's RESET button now.\nloopset-cli: Device did not respond correctly. "
                          "Try again. (no answer from " + sim->LinePath() + "; was RESET pressed?)\n");
    EXPECT_EQ(silent.out, "");

    const CliRun missing = Cli("read " + (folder / "no-such-port").string());
    EXPECT_EQ(missing.status, 3);
    EXPECT_EQ(missing.err.rfind("loopset-cli: I can not open COM port! Check parameters. (There is no " +
                                    (folder / "no-such-port").string() + ". ", 0), 0u)
        << missing.err;
}

TEST_F(CommandLine, FilesAndUsage) {
    std::string other = FactoryImage();
    other[34] = 7;
    const std::string a = File("a.loopset", FactoryImage()), b = File("b.loopset", other);
    const CliRun differ = Cli("diff " + a + " " + b);
    EXPECT_EQ(differ.status, 1);
    EXPECT_EQ(differ.out, "ppc 2: <150> | <7>\n");
    EXPECT_EQ(Cli("diff " + a + " " + a).status, 0);

    const CliRun shown = Cli("show " + b);
    EXPECT_EQ(shown.status, 0);
    EXPECT_NE(shown.out.find("  2      7  0:1:57\n"), std::string::npos) << shown.out;

    std::ofstream(folder / "bad.loopset") << "version = 1\nactive = 300\n";
    const CliRun bad = Cli("write /dev/null " + (folder / "bad.loopset").string());
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.err, "loopset-cli: " + (folder / "bad.loopset").string() +
                           ":2: active must be a number from 0 to 255, found \"300\"\n");

    for (const char* usage : {"", "frob", "read", "diff " , "--frobnicate ports"})
        EXPECT_EQ(Cli(usage).status, 2) << usage;
    const CliRun help = Cli("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("4 verification found a difference"), std::string::npos);
}

}  // namespace

/*
 * Tests the device facts, haptics, analytics and frame rate meter, which are reached through
 * static calls or a single instance. Their state therefore outlasts a test, and the tests clear
 * recordings, listeners and overrides themselves. DeviceData gives the tests that touch files a
 * folder of their own. Log listeners catch what is reported, while analytics output is read back
 * from its file and compared with the recorded events.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Files.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Storage.hpp"
#include "engine/net/Analytics.hpp"
#include "engine/net/Device.hpp"
#include "tests/engine/core/IoTestFolder.hpp"
#include "tests/engine/core/WorldFixture.hpp"

namespace eng::test {
namespace {

class DeviceData : public ::testing::Test {
 protected:
  // The folder is set before the storage is reset, so the test starts with empty storage that
  // already belongs to its own folder.
  void SetUp() override {
    DataFolder::SetPath(folder.path().string());
    Storage::ResetForTests();
  }
  void TearDown() override {
    Storage::ResetForTests();
    DataFolder::SetPath("");
  }
  iotest::TestFolder folder;
};

// ---------------------------------------------------------------- device facts

TEST(Device, ReachabilityCanBeSetAndReturnsToTheProbe) {
  // The probed value depends on the machine, so it is taken before any override and used as the
  // value to return to.
  const Reachability probed = Device::reachability();
  for (Reachability r : {Reachability::NotReachable, Reachability::ViaCarrierDataNetwork, Reachability::ViaLocalAreaNetwork}) {
    Device::SetReachabilityOverride(r);
    EXPECT_EQ(Device::reachability(), r);
  }
  Device::SetReachabilityOverride(std::nullopt);
  EXPECT_EQ(Device::reachability(), probed);
  EXPECT_NE(probed, Reachability::ViaCarrierDataNetwork);  // a desktop has none
}

TEST_F(DeviceData, TheDeviceIdentifierIsMadeOnceAndKeptInStorage) {
  const std::string id = Device::uniqueIdentifier();
  ASSERT_EQ(id.size(), 32u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(Device::uniqueIdentifier(), id);
  // It survives a restart through the storage file.
  ASSERT_TRUE(Storage::Save());
  Storage::ResetForTests();
  // The reset dropped the values in memory, so the identifier can only come back through this
  // load.
  ASSERT_TRUE(Storage::Load());
  EXPECT_EQ(Device::uniqueIdentifier(), id);
  // Another data folder is another device.
  Storage::ResetForTests();
  // Nothing is loaded after this reset, so no stored identifier is found and a new one is made.
  EXPECT_NE(Device::uniqueIdentifier(), id);
}

TEST_F(DeviceData, AMalformedStoredIdentifierIsReplaced) {
  Storage::SetString("eng.device_unique_id", "../../etc");
  const std::string id = Device::uniqueIdentifier();
  EXPECT_EQ(id.size(), 32u);
  // The replacement is also written back under the same key, so later calls find a well-formed
  // value.
  EXPECT_EQ(Storage::GetString("eng.device_unique_id"), id);
}

// ---------------------------------------------------------------- haptics

TEST(Haptics, EveryPresetIsRecordedAndLoggedInOrder) {
  // The cast is unchecked: it relies on a null backend selecting the recording one and on
  // SetBackend returning it.
  auto& rec = static_cast<RecordingHaptics&>(Haptics::SetBackend(nullptr));
  std::vector<std::string> lines;
  const int id = Log::AddListener([&](LogLevel, const std::string& m) { lines.push_back(m); });
  const std::vector<HapticType> all = {HapticType::Light,   HapticType::Medium,  HapticType::Heavy,
                                       HapticType::Soft,    HapticType::Rigid,   HapticType::Success,
                                       HapticType::Failure, HapticType::Warning, HapticType::Selection};
  for (HapticType t : all) Haptics::Play(t);
  Log::RemoveListener(id);
  EXPECT_EQ(rec.played(), all);
  ASSERT_EQ(lines.size(), all.size());
  EXPECT_EQ(lines.front(), "Haptic: Light");
  EXPECT_EQ(lines.back(), "Haptic: Selection");
  // A long run keeps only the latest pulses.
  for (size_t i = 0; i < RecordingHaptics::kKept + 10; ++i) Haptics::Play(HapticType::Soft);
  // The nine presets and kKept + 10 further pulses were played, so the list has dropped its oldest
  // entries.
  EXPECT_EQ(rec.played().size(), RecordingHaptics::kKept);
}

// ---------------------------------------------------------------- analytics

std::vector<nlohmann::ordered_json> Lines(const std::string& path) {
  // The ordered form keeps keys as written, which lets a test compare dumped text. A malformed
  // line makes parse throw and so fails the test; a file that cannot be opened gives an empty
  // list.
  std::vector<nlohmann::ordered_json> out;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::ordered_json::parse(line));
  return out;
}

TEST_F(DeviceData, AnalyticsAreWrittenAsJsonLinesWithTypedParameters) {
  Analytics::ClearRecorded();
  Analytics::SetUserProperty("pilot", "2");
  Analytics::LogEvent("level_start", {{"level_id", std::string("3")}, {"time", std::int64_t{12}}, {"note", std::string("a \"b\"\n")}});
  Analytics::LogEvent("ad_attempt");
  EXPECT_EQ(Analytics::FilePath(), folder / "analytics.jsonl");

  const auto lines = Lines(Analytics::FilePath());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["user_property"], "pilot");
  EXPECT_EQ(lines[0]["value"], "2");
  const auto& e = lines[1];
  EXPECT_EQ(e["event"], "level_start");
  // The event's own time is text, apart from the parameter called "time", which stays the number
  // 12.
  EXPECT_TRUE(e["time"].is_string());
  EXPECT_EQ(e["params"].dump(), R"({"level_id":"3","time":12,"note":"a \"b\"\n"})");  // order and types kept
  EXPECT_EQ(lines[2]["params"].dump(), "{}");

  const auto& kept = Analytics::recorded();
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_TRUE(kept[0].isUserProperty);
  EXPECT_EQ(kept[1].name, "level_start");
  EXPECT_EQ(std::get<std::int64_t>(kept[1].params[1].second), 12);
  Analytics::ClearRecorded();
}

TEST_F(DeviceData, AnUnwritableSinkWarnsOncePerRunOfFailuresAndStillRecords) {
  Analytics::ClearRecorded();
  // A regular file stands where the folder should be, so no file can be opened beneath it.
  iotest::WriteBytes(folder / "blocked", "a file where the folder should be");
  std::vector<std::string> warnings;
  const int id = Log::AddListener([&](LogLevel level, const std::string& m) {
    if (level != LogLevel::Info && m.find("analytics") != std::string::npos) warnings.push_back(m);
  });
  // Each round writes one event, then fails twice. Only the first failure warns, and the next
  // success arms the warning again: two warnings, six recorded events and two lines in the file.
  for (int round = 0; round < 2; ++round) {
    DataFolder::SetPath(folder.path().string());
    Analytics::LogEvent("fine");
    DataFolder::SetPath(folder / "blocked");
    Analytics::LogEvent("lost");
    Analytics::LogEvent("lost too");
  }
  Log::RemoveListener(id);
  EXPECT_EQ(warnings.size(), 2u);
  EXPECT_EQ(Analytics::recorded().size(), 6u);
  EXPECT_EQ(Lines(folder / "analytics.jsonl").size(), 2u);
  Analytics::ClearRecorded();
}

// ---------------------------------------------------------------- frame rate

TEST(FrameRateMeter, SamplesEachIntervalAndAveragesOnRealFrameTime) {
  WorldFixture f;
  auto& meter = FrameRateMeter::Instance();
  EXPECT_EQ(meter.StopMeasurement().frames, 0);  // nothing running
  std::vector<int> heard;
  meter.onSample.AddListener([&](int s) { heard.push_back(s); });
  // With scaled time stopped, samples can only come from real frame time.
  Time::SetTimeScale(0);
  meter.StartMeasurement();
  f.Frames(60, 1 / 60.0);
  f.Frames(30, 1 / 30.0);
  f.Frames(5, 0.0);  // frames of no duration are skipped, not divided by
  f.Frames(10, 1 / 60.0);
  const FrameRateReport r = meter.StopMeasurement();
  // The meter outlives this test and its listener holds a reference to a local, so it must be
  // removed.
  meter.onSample.Clear();
  // 60 frames of 1/60 s and 30 of 1/30 s each fill one second. The last 10 fill only 0.167 s, so
  // they give no sample but still count in the totals: 100 frames over 2.167 s, about 46.2 per
  // second.
  EXPECT_EQ(r.samples, (std::vector<int>{60, 30}));
  EXPECT_EQ(heard, r.samples);
  EXPECT_EQ(r.frames, 100);
  EXPECT_NEAR(r.seconds, 2.0f + 10 / 60.0f, 1e-4f);
  EXPECT_NEAR(r.averageFps, 100 / (2.0f + 10 / 60.0f), 1e-3f);
  EXPECT_FALSE(meter.isMeasuring());
  f.Frames(60);
  EXPECT_TRUE(meter.samples().empty());
}

}  // namespace
}  // namespace eng::test

// Shared test fixture: every test starts in a fresh temporary folder with the headless kit and
// every game global back at its program-start value.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

class WorldTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    std::string dir; // the temporary folder the test runs in (the current folder)

  private:
    std::string previousDir;
};

// Writes bytes to a file (created or truncated); fails the test on error.
void writeFile(const std::string &path, const std::string &bytes);
// Reads a whole file; returns "" when it cannot be opened (use fileExists to tell the two apart).
std::string readFile(const std::string &path);
bool fileExists(const std::string &path);
// Makes `name` in the current folder point at the game folder's `name` (music/, image/...), so a test
// can load generated assets without copying them. Returns false when the game folder lacks it.
bool linkGameAsset(const std::string &name);
// A silent mono PCM WAV: `bits` 8 or 16 per sample, `dataBytes` of samples (its length decides how
// long the headless kit reports it playing).
std::string silentWav(uint32_t sampleRate, int bits, uint32_t dataBytes);
// Plays `stage` through the headless driver from a direct start with `weapon`, the witch untouchable
// and Z held, for at most `frames` passes, its state written every `every` passes to trace.jsonl in
// the test's folder. Returns that trace (one JSON object a line), "" when the run failed (the test
// has then failed already); `end` receives the end state when given.
std::string traceWholeStage(int stage, int weapon, long frames, int every = 1, std::string *end = nullptr);
// Bytes as "80 96 98 00" for readable failure messages.
std::string hexBytes(const std::string &bytes);

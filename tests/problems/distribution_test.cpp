/*
 * Statistical tests of the problem sources' random choices. Each test seeds std::mt19937 and feeds
 * its values through feedUniform into the fake platform's scripted generator. It sets giMondai and
 * giLevel before calling the source, counts outcomes over many draws and checks that each count
 * lies within 15% of its expected share.
 */
#include "core/GlobalState.h"
#include "problems/ProblemFixtures.h"
#include "problems/ProblemSources.h"

#include <gtest/gtest.h>

#include <array>

using namespace quenor;

namespace {

TEST(Distribution, GroupLengthsAreUniformFromOneToEight) {
    test::Program p({QStringLiteral("INSERT INTO T10_RANDAM (ID, 問題) VALUES (1, 'asdfghjkl;')")});
    giMondai = MondaiRandom;
    giLevel = 1;
    std::mt19937 gen(1234);
    std::array<int, 10> lengths{};
    int groups = 0;
    for (int run = 0; run < 60; ++run) {
        test::feedUniform(p.fake.random, gen, 700);
        QString text;
        ASSERT_TRUE(mbRandom(text));
        // Each run starts from fresh values; any left unused by the last run are dropped.
        p.fake.random.values.clear();
        for (const QString& group : text.split(u' ')) {
            ASSERT_LT(group.size(), 10);
            ++lengths[size_t(group.size())];
            ++groups;
        }
    }
    // 4500 groups over 8 lengths gives 562.5 each, so each count must fall between about 478 and
    // 647.
    ASSERT_EQ(groups, 60 * 75);
    EXPECT_EQ(lengths[0], 0);
    EXPECT_EQ(lengths[9], 0);
    const double expected = groups / 8.0;
    for (int k = 1; k <= 8; ++k) {
        EXPECT_GT(lengths[size_t(k)], expected * 0.85) << "length " << k;
        EXPECT_LT(lengths[size_t(k)], expected * 1.15) << "length " << k;
    }
}

// The mean of two uniform draws over 0..14: index k is hit by the pairs
// whose sum is 2k or 2k + 1.
std::array<double, 15> triangularShares() {
    std::array<double, 15> shares{};
    for (int x = 0; x < 15; ++x)
        for (int y = 0; y < 15; ++y) shares[size_t((x + y) / 2)] += 1.0 / 225.0;
    return shares;
}

TEST(Distribution, ThePickFavoursTheMiddleOfTheWindow) {
    test::FakePlatform fake;
    std::mt19937 gen(99);
    const int picks = 30000;
    // Two values per pick, the two draws that the shares assume.
    test::feedUniform(fake.random, gen, 2 * picks);
    std::array<int, 15> hits{};
    for (int i = 0; i < picks; ++i) {
        const qint32 index = pickFromWindow(15);
        ASSERT_GE(index, 0);
        ASSERT_LT(index, 15);
        ++hits[size_t(index)];
    }
    const auto shares = triangularShares();
    for (size_t k = 0; k < 15; ++k) {
        EXPECT_GT(hits[k], picks * shares[k] * 0.85) << "index " << k;
        EXPECT_LT(hits[k], picks * shares[k] * 1.15) << "index " << k;
    }
    // The expected ratios are 29 to 3 and 29 to 1, so five times leaves room.
    EXPECT_GT(hits[7], 5 * hits[0]);
    EXPECT_GT(hits[7], 5 * hits[14]);
}

TEST(Distribution, WordsNearTheMiddleOfTheLevelWindowComeUpMostOften) {
    test::Program p(test::rankedRows(QStringLiteral("T11_WORD"), 100, QStringLiteral("w")));
    giMondai = MondaiWord;
    giLevel = 2;  // rows 5 to 24
    std::mt19937 gen(5);
    std::array<int, 100> hits{};
    for (int run = 0; run < 60; ++run) {
        test::feedUniform(p.fake.random, gen, 150);
        QString text;
        ASSERT_TRUE(mbTango(text));
        // Each word is "w" plus its three-digit rank, so mid(1) gives the rank.
        for (const QString& w : text.split(u' ')) ++hits[size_t(w.mid(1).toInt())];
    }
    int edges = 0;
    int middle = 0;
    for (int r = 5; r <= 7; ++r) edges += hits[size_t(r)];
    for (int r = 22; r <= 24; ++r) edges += hits[size_t(r)];
    for (int r = 12; r <= 17; ++r) middle += hits[size_t(r)];
    // Edges and middle are six ranks each, and the middle must be hit more than twice as often as
    // the edges.
    EXPECT_GT(middle, 2 * edges);
    for (int r = 0; r < 5; ++r) EXPECT_EQ(hits[size_t(r)], 0);
    for (int r = 25; r < 100; ++r) EXPECT_EQ(hits[size_t(r)], 0);
}

}  // namespace

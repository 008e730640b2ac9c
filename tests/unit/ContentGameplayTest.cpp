// The built Data against what the gameplay code asks of it: the player's,
// the shots', the items' and every stage enemy's sprites with their
// animations and sizes, gun layers at the muzzles of every enemy that
// fires from guns, and stages that use existing templates, cover the
// patterns and weapons, get harder, have a boss and can be flown to the
// end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "Balance.h"
#include "PlayPilot.h"
#include "context/GameContext.h"
#include "game/Ship.h"
#include "game/StageFormat.h"
#include "game/World.h"
#include "sprite/SpriteAnimation.h"
#include "sprite/SpriteCollection.h"
#include "sprite/SpriteLayer.h"
#include "sprite/SpriteObj.h"
#include "sprite/SpritePicture.h"
#include "stage/StageText.h"
#include "util/Stream.h"

namespace {

const std::string kGameDir = ZARNOTH_GAME_DIR;
const std::string kData = kGameDir + "/Data/";

// The built sprites in a game context, as the load screen leaves them, and
// the built stage data.
class ContentGameplay : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        context = new GameContext;
        context->sprites.SetCache(&context->bitmaps);
        FileInStream in;
        loaded = in.Open((kData + "Shooting.gan").c_str()) &&
                 context->sprites.LoadFromStream(in, (kData + "Shooting.gan").c_str(),
                                                 (kGameDir + "/").c_str());
        stagesRead = ReadStageFile((kData + "Game.stg").c_str(), &stages);
    }
    static void TearDownTestSuite() { delete context; }
    void SetUp() override {
        ASSERT_TRUE(loaded) << "the build did not make " << kData << "Shooting.gan";
        ASSERT_TRUE(stagesRead) << "the build did not make " << kData << "Game.stg";
    }

    static const SpriteObj* Object(int index) { return context->sprites.GetObject(index); }
    static const SpriteAnimation* Anim(int object, int index) {
        const SpriteObj* o = Object(object);
        return o ? o->GetAnimation(index) : nullptr;
    }
    static Rect BoundsAt(const SpriteAnimation* a, float t) {
        Rect r;
        EXPECT_TRUE(a->Bounds(t, &r));
        return r;
    }
    // True when nothing of the animation is drawn at time t.
    static bool Empty(const SpriteAnimation* a, float t) {
        for (int l = 0; l < a->LayerCount(); ++l) {
            const SpriteLayer* layer = a->GetLayer(l);
            if (layer && layer->PictureAt(t) != nullptr) {
                return false;
            }
        }
        return true;
    }
    // An animation that plays once: it lasts a while and draws nothing at
    // its end (the game drops it once its clock passes the duration).
    static void ExpectPlaysOnce(const SpriteAnimation* a, float shortest, float longest,
                                const std::string& what) {
        ASSERT_NE(a, nullptr) << what;
        EXPECT_GE(a->Duration(), shortest) << what;
        EXPECT_LE(a->Duration(), longest) << what;
        EXPECT_FALSE(Empty(a, 0.0f) && Empty(a, 0.1f)) << what << " shows nothing";
        EXPECT_TRUE(Empty(a, a->Duration())) << what << " still shows its last frame";
    }
    // The sprite indices the stages' enemies fly with.
    static std::set<int> EnemySprites() {
        std::set<int> used;
        for (const StageDesc& s : stages.stages) {
            for (int32_t t : s.templateIndices) {
                used.insert(stages.templates[size_t(t)].enemy.spriteIndex);
            }
        }
        return used;
    }
    static const EnemyTemplateDesc& TemplateOf(const StageDesc& s, size_t j) {
        return stages.templates[size_t(s.templateIndices[j])].enemy;
    }

    static GameContext* context;
    static StageFileDesc stages;
    static bool loaded, stagesRead;
};
GameContext* ContentGameplay::context = nullptr;
StageFileDesc ContentGameplay::stages;
bool ContentGameplay::loaded = false;
bool ContentGameplay::stagesRead = false;

}  // namespace

TEST_F(ContentGameplay, PlayerShipHasItsSixAnimationsAndSize) {
    const SpriteObj* player = Object(kPlayerSprite);
    ASSERT_NE(player, nullptr);
    ASSERT_GE(player->AnimationCount(), 6);
    // About 32 pixels square: the firing offsets and the shrunken hit box
    // assume it.
    Rect level = BoundsAt(Anim(0, 0), 0.0f);
    EXPECT_EQ(level.Left(), 0);
    EXPECT_EQ(level.Top(), 0);
    EXPECT_NEAR(level.Width(), 32, 2);
    EXPECT_NEAR(level.Height(), 32, 2);
    for (int a : {1, 2, 3, 5}) {
        Rect r = BoundsAt(Anim(0, a), 0.0f);
        EXPECT_LE(r.Width(), level.Width() + 2) << "animation " << a;
        EXPECT_GE(r.Left(), -2) << "animation " << a;
    }
    // The engine glow flickers, so level flight is animated.
    EXPECT_GT(Anim(0, 0)->Duration(), 0.0f);
    ExpectPlaysOnce(Anim(0, 4), 0.6f, 2.5f, "the player's explosion");
}

TEST_F(ContentGameplay, ShotsSparksAndBlastsAreAllThere) {
    const SpriteObj* shots = Object(kBulletSprite);
    ASSERT_NE(shots, nullptr);
    ASSERT_GE(shots->AnimationCount(), 17);
    // Every animation a bullet can show is small and drawn from its origin.
    for (int a : {0, 1, 2, 3, 4, 6, 7, 8, 11, 12, 13, 14, 15}) {
        Rect r = BoundsAt(Anim(23, a), 0.0f);
        EXPECT_EQ(r.Left(), 0) << "shot " << a;
        EXPECT_EQ(r.Top(), 0) << "shot " << a;
        EXPECT_LE(r.Width(), 12) << "shot " << a;
        EXPECT_LE(r.Height(), 30) << "shot " << a;
    }
    // The twin shot and the laser leave from the wing guns: narrow enough
    // that the two shots of a pair sit either side of the ship's centre.
    EXPECT_LE(BoundsAt(Anim(23, 0), 0.0f).Width(), 6);
    EXPECT_LE(BoundsAt(Anim(23, 4), 0.0f).Width(), 4);
    // An enemy shot keeps its size from its first frame (8) to the next.
    EXPECT_EQ(BoundsAt(Anim(23, 8), 0.0f).Width(), BoundsAt(Anim(23, 12), 0.0f).Width());
    ExpectPlaysOnce(Anim(23, 9), 0.1f, 0.6f, "the spark (9)");
    ExpectPlaysOnce(Anim(23, 10), 0.2f, 1.0f, "the blast (10)");
    ExpectPlaysOnce(Anim(23, 16), 0.1f, 0.6f, "the beam's hit (16)");
    // The bomb's blast is drawn at (0, 0) for the 1.5 s the bomb lasts.
    const SpriteAnimation* bomb = Anim(23, 5);
    ASSERT_NE(bomb, nullptr);
    EXPECT_GE(bomb->Duration(), 1.0f);
    EXPECT_LE(bomb->Duration(), 1.6f);
}

TEST_F(ContentGameplay, ItemsLoopWithinTheirThreeSecondClock) {
    const SpriteObj* items = Object(kItemSprite);
    ASSERT_NE(items, nullptr);
    ASSERT_GE(items->AnimationCount(), 7);
    Rect first = BoundsAt(Anim(27, 0), 0.0f);
    for (int a = 0; a < 7; ++a) {
        const SpriteAnimation* anim = Anim(27, a);
        // The item is measured once, from animation 0: every look has its
        // size, and its clock restarts at 3 s, so a loop divides 3 s.
        Rect r = BoundsAt(anim, 0.0f);
        EXPECT_EQ(r.Width(), first.Width()) << "item " << a;
        EXPECT_EQ(r.Height(), first.Height()) << "item " << a;
        const float d = anim->Duration();
        ASSERT_GT(d, 0.0f) << "item " << a << " is not animated";
        const float loops = 3.0f / d;
        EXPECT_NEAR(loops, std::round(loops), 0.01f) << "item " << a << " lasts " << d;
        for (float t : {0.0f, 1.0f, 2.9f}) {
            EXPECT_FALSE(Empty(anim, t)) << "item " << a << " at " << t;
        }
    }
}

TEST_F(ContentGameplay, EveryStageEnemyHasItsThreeAnimations) {
    std::set<int> used = EnemySprites();
    EXPECT_GE(used.size(), 10u) << "at least ten enemy designs";
    EXPECT_TRUE(used.count(15)) << "the capsule carrier flies in the stages";
    for (int sprite : used) {
        EXPECT_GE(sprite, 1);
        EXPECT_LE(sprite, 22);
        const SpriteObj* o = Object(sprite);
        ASSERT_NE(o, nullptr) << "sprite " << sprite;
        ASSERT_GE(o->AnimationCount(), 3) << "sprite " << sprite;
        Rect fly = BoundsAt(o->GetAnimation(0), 0.0f);
        EXPECT_EQ(fly.Left(), 0) << "sprite " << sprite;
        EXPECT_EQ(fly.Top(), 0) << "sprite " << sprite;
        // The hit flash is hit-tested like the flying ship: the same box.
        for (float t : {0.0f, 0.05f, 0.3f}) {
            Rect hit = BoundsAt(o->GetAnimation(2), t);
            EXPECT_EQ(hit.Width(), fly.Width()) << "sprite " << sprite;
            EXPECT_EQ(hit.Height(), fly.Height()) << "sprite " << sprite;
        }
        ExpectPlaysOnce(o->GetAnimation(1), 0.3f, 3.0f,
                        "the explosion of sprite " + std::to_string(sprite));
    }
}

TEST_F(ContentGameplay, GunEnemiesHaveGunLayersAtTheirMuzzles) {
    std::set<int> checked;
    for (const TemplateSlotDesc& slot : stages.templates) {
        const EnemyTemplateDesc& e = slot.enemy;
        if (e.weaponType < 8 || e.weaponType > 13 || !checked.insert(e.spriteIndex).second) {
            continue;
        }
        EnemyShip ship;
        ASSERT_TRUE(ship.SetSprite(e.spriteIndex, context->sprites));
        ship.SetupGuns(e.weaponType, context->sprites);
        EXPECT_GE(ship.gunLayers.size(), 1u) << "sprite " << e.spriteIndex << " has no gun layers";
        for (size_t g = 0; g < ship.gunLayers.size(); ++g) {
            // A gun point inside the hull's box, in its lower half: the
            // shots come out of the ship's front, not its middle or tail.
            Vec2 point = ship.GunPoint(int(g));
            EXPECT_GE(point.x, 0.0f) << "sprite " << e.spriteIndex << " gun " << g;
            EXPECT_LE(point.x, float(ship.width)) << "sprite " << e.spriteIndex << " gun " << g;
            EXPECT_GE(point.y, ship.height * 0.5f) << "sprite " << e.spriteIndex << " gun " << g;
            EXPECT_LE(point.y, float(ship.height) + 1)
                << "sprite " << e.spriteIndex << " gun " << g;
        }
    }
    EXPECT_GE(checked.size(), 10u);
}

TEST_F(ContentGameplay, StagesUseTheirTemplatesAndCoverThePatternsAndWeapons) {
    std::string problem;
    EXPECT_TRUE(CheckStages(stages, &problem)) << problem;
    ASSERT_EQ(stages.stages.size(), 5u);
    std::set<int32_t> patterns, weapons;
    const SpriteObj* backgrounds = context->sprites.GetObject(String("BG"));
    ASSERT_NE(backgrounds, nullptr);
    int previousBossHp = 0;
    int64_t previousToughness = 0;
    for (size_t s = 0; s < stages.stages.size(); ++s) {
        const StageDesc& st = stages.stages[s];
        SCOPED_TRACE("stage " + std::to_string(s + 1));
        EXPECT_NE(backgrounds->GetAnimation(st.background), nullptr);
        int carriers = 0;
        int64_t toughness = 0;
        for (size_t j = 0; j < st.templateIndices.size(); ++j) {
            const EnemyTemplateDesc& e = TemplateOf(st, j);
            patterns.insert(e.movementPattern);
            weapons.insert(e.weaponType);
            carriers += e.spriteIndex == 15;
            toughness += e.hitPoints;
        }
        // Enough capsules to climb a weapon line in a stage or two.
        EXPECT_GE(carriers, 5);
        EXPECT_GE(st.checkpoints.size(), 2u);
        // Two to three minutes: the boss comes after about two minutes of
        // schedule (ticks of 0.38 s), checkpoint holds not counted.
        const int32_t bossTick = st.entryTicks[size_t(st.bossIndex)];
        EXPECT_GE(bossTick * 0.38f, 100.0f);
        EXPECT_LE(bossTick * 0.38f, 150.0f);
        // Rising difficulty.
        const int bossHp = TemplateOf(st, size_t(st.bossIndex)).hitPoints;
        EXPECT_GT(bossHp, previousBossHp);
        EXPECT_GT(toughness, previousToughness);
        previousBossHp = bossHp;
        previousToughness = toughness;
    }
    for (int32_t p = 0; p <= 10; ++p) {
        EXPECT_TRUE(patterns.count(p)) << "no enemy flies movement pattern " << p;
    }
    for (int32_t w = 8; w <= 15; ++w) {
        EXPECT_TRUE(weapons.count(w)) << "no enemy fires weapon type " << w;
    }
}

// Every stage can be flown to its end: a pilot that cannot be shot down
// (the test is of the stage, not of the pilot) reaches the boss, destroys
// it and sees the stage cleared. From its entry to its fall the boss keeps
// its whole hull between the screen's sides, and it falls within 90 s.
TEST_F(ContentGameplay, EveryStageCanBeFlownToItsEnd) {
    for (size_t s = 0; s < stages.stages.size(); ++s) {
        SCOPED_TRACE("stage " + std::to_string(s + 1));
        std::srand(7);
        World world;
        world.LoadStage(context->sprites, WorldSounds(), stages);
        world.stageNumber = int32_t(s);  // the intro starts the next one
        const float dt = 1.0f / 60.0f;
        float clock = 0, bossSeen = -1, bossFell = -1;
        float hullLeft = 240, hullRight = 0;
        while (world.phase != kPhaseStageClear && world.phase != kPhaseAllClear && clock < 400) {
            SteerPilot(world, true);
            world.Update(dt);
            clock += dt;
            const StageData* st = world.CurrentStage();
            if (!st || world.phase != kPhasePlay) {
                continue;
            }
            const EnemyShip& boss = world.Enemies()[st->bossIndex];
            if (bossSeen < 0 && boss.entered) {
                bossSeen = clock;
            }
            if (boss.dying && bossFell < 0) {
                bossFell = clock;
            }
            if (boss.entered && !boss.dying) {
                // Where the game draws it: pixels truncated toward zero.
                const float left = float(int32_t(boss.x * 240.0f));
                hullLeft = std::min(hullLeft, left);
                hullRight = std::max(hullRight, left + float(boss.width));
            }
        }
        ASSERT_EQ(world.phase, kPhaseStageClear) << "not cleared after " << clock << " s";
        EXPECT_EQ(world.stageNumber, int32_t(s + 1));
        EXPECT_GT(bossSeen, 90.0f) << "the boss came too soon";
        EXPECT_LT(clock, 300.0f) << "the stage took too long";
        EXPECT_LE(bossFell - bossSeen, 90.0f) << "the boss fight took too long";
        EXPECT_GE(hullLeft, 0.0f) << "the boss's hull passed the left side";
        EXPECT_LE(hullRight, 240.0f) << "the boss's hull passed the right side";
    }
}

// A checkpoint ship holds the schedule while it flies, so none may stall a
// stage: alone against the first weapon it falls in 10 to 15 seconds, and
// spared it leaves through the bottom within 20.
TEST_F(ContentGameplay, CheckpointShipsFallOrLeaveInTime) {
    std::map<int32_t, float> slots;
    for (const StageDesc& st : stages.stages) {
        for (int32_t c : st.checkpoints) {
            slots.emplace(st.templateIndices[size_t(c)], st.startX[size_t(c)]);
        }
    }
    ASSERT_FALSE(slots.empty());
    for (const auto& [slot, x] : slots) {
        SCOPED_TRACE("template slot " + std::to_string(slot));
        bool killed = false;
        const float down = LoneShipLife(context->sprites, stages, slot, x, true, &killed);
        EXPECT_TRUE(killed) << "the first weapon did not shoot it down in " << down << " s";
        EXPECT_GE(down, 10.0f);
        EXPECT_LE(down, 15.0f);
        const float stays = LoneShipLife(context->sprites, stages, slot, x, false, &killed);
        EXPECT_FALSE(killed);
        EXPECT_LE(stays, 20.0f) << "spared, it holds the schedule too long";
    }
}

// The hard bounds of the balance at the average pilot, one seed a stage
// (zdc balance gives the full table over many seeds and all skills).
TEST_F(ContentGameplay, AveragePilotClearsEveryStageWithinTheBounds) {
    for (int stage = 1; stage <= int(stages.stages.size()); ++stage) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        const StageRun run = FlyStage(context->sprites, stages, stage, 1, 3);
        EXPECT_TRUE(run.cleared);
        EXPECT_LE(run.longestCheckpoint, 20.0f);
        EXPECT_GT(run.bossFight, 0.0f);
        EXPECT_LE(run.bossFight, 90.0f);
        if (stage == 1) {
            EXPECT_LE(run.losses, 1);
        }
    }
}

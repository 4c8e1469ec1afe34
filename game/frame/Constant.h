/*
 * Gives shared names to the texts and numbers by which code, data tables, saved settings and
 * assets refer to one another. The values are grouped by the table or service that reads them, and
 * a number has meaning only inside its group: 1 is a map, a sound, a piece of music and an
 * attribute in different places. Several are matched against data outside the code or stored in
 * saves, so changing one means changing its counterpart too. GetChineseNum is the one member with
 * logic beyond returning a constant.
 */
#pragma once

#include "game/data/SettingExtension.h"

#include <array>

namespace Pavondel2
{

// Fixed names and numbers shared across the game. Everything here is a compile-time constant; the
// nested structs only group them (they are never instantiated).
struct Constant
{
    // Keys of the procedure state machine's named data, and names the procedures share.
    struct ProcedureData
    {
        // The text is the key itself. Code that stores a value and code that fetches it should
        // both go through the constant, since a retyped key with a slip would name different data.
        static constexpr const char* NextSceneId = "NextSceneId";
        static constexpr const char* CurrentSceneName = "CurrentSceneName";
        static constexpr const char* PreviousBackgroundMusicId = "PreviousBackgroundMusicId";
        static constexpr const char* PreloadResourceCount = "PreloadResourceCount";
        static constexpr const char* LoadedResourceCount = "LoadedResourceCount";
        // Scene names are bare, without folder or extension, which is the form
        // AssetUtility::GetSceneAsset expects: "Menu" becomes
        // "Assets/Game/Scenes/Menu.scene.json".
        static constexpr const char* MenuSceneName = "Menu";
        static constexpr const char* MainSceneName = "Main";
        static constexpr const char* SplashSceneName = "Splash";
        // A form name in the same bare style; AssetUtility::GetUIFormAsset turns it into
        // "Assets/Game/UI/U_Loading.json".
        static constexpr const char* LoadingFormName = "U_Loading";
        static constexpr const char* TopGroupName = "Top";
    };

    // Keys of the player's settings, whose texts are kept with the other saved keys. {0} is a sound group
    // name.
    struct Setting
    {
        // These are aliases, so a key's text has one home. Changing it there would leave values
        // already saved under the old key unread.
        static constexpr const char* Language = SettingExtension::kLanguage;
        // This and the volume key below are patterns, not finished keys: the group name has to be
        // formatted in first, which gives each group its own saved entry.
        static constexpr const char* SoundGroupMuted = SettingExtension::kSoundGroupMutedFormat;
        static constexpr const char* SoundGroupVolume = SettingExtension::kSoundGroupVolumeFormat;
        static constexpr const char* MusicMuted = SettingExtension::kMusicMuted;
        static constexpr const char* MusicVolume = SettingExtension::kMusicVolume;
        static constexpr const char* SoundMuted = SettingExtension::kSoundMuted;
        static constexpr const char* SoundVolume = SettingExtension::kSoundVolume;
        // Interface sounds have their own mute and volume keys, separate from the general sound
        // keys above.
        static constexpr const char* UISoundMuted = SettingExtension::kUISoundMuted;
        static constexpr const char* UISoundVolume = SettingExtension::kUISoundVolume;
        // True when the player switched vibration off; everything that reads it uses VibrateDefault,
        // since the store keeps the first default it is asked with.
        static constexpr const char* Vibrate = SettingExtension::kVibrate;
        // The setting records that vibration is off, so a default of false leaves it on for a
        // player who has not chosen.
        static constexpr bool VibrateDefault = false;
    };

    // The languages the game ships, by the localisation library's names.
    struct Language
    {
        // This name has a hyphen and the next one a space. Both must match the library's spelling
        // exactly, so they must not be evened out.
        static constexpr const char* ChineseSimplified = "Chinese-Simplified";
        static constexpr const char* ChineseTraditional = "Chinese Traditional";
        // Sprites that carry text have a twin of this suffix, drawn in traditional Chinese.
        static constexpr const char* TraditionalSpriteSuffix = "_T";
    };

    // Load priorities handed to the resource service; higher loads first.
    struct AssetPriority
    {
        // The three data kinds share 100, so priority puts them ahead of scenes, roles and forms
        // but does not order them among themselves. Code that needs one before another must wait
        // for it.
        static constexpr int ConfigAsset = 100;
        static constexpr int DataTableAsset = 100;
        static constexpr int DictionaryAsset = 100;
        // Not to be confused with SceneAsset: this one ranks above obstacles and roles at 80,
        // while SceneAsset at 0 ranks below everything in the list.
        static constexpr int GameSceneAsset = 90;
        static constexpr int ObstacleAsset = 80;
        static constexpr int RoleAsset = 80;
        static constexpr int FontAsset = 50;
        static constexpr int UIFormAsset = 50;
        // Both sound kinds rank ahead of music at 20, and behind fonts and forms at 50.
        static constexpr int SoundAsset = 30;
        static constexpr int UISoundAsset = 30;
        static constexpr int MusicAsset = 20;
        static constexpr int SceneAsset = 0;
    };

    struct Configs
    {
        // The save version; older saves are migrated on load.
        static constexpr int GameVersion = 3;
        // Entity groups are addressed by these texts, so a group's configured name and the
        // constant have to change together.
        static constexpr const char* EntityGroupName_Background = "Background";
        static constexpr const char* EntityGroupName_Trainees = "Trainees";
        static constexpr const char* EntityGroupName_Effects = "Effects";
        // The default map is 1, not 0, so a map id cannot be used directly as an array index.
        static constexpr int DefaultMapId = 1;
        static constexpr int MaxMapId = 4;
        // Unlike the map ids, this is an index counted from 0. With MaxRegisteredQueueCount at 8,
        // the valid indexes are 0 to 7.
        static constexpr int DefaultUnlockedRegisteredQueueIndex = 0;
        static constexpr int DefaultAdventureMapId = 1;
        static constexpr int MaxRegisteredQueueCount = 8;
        static constexpr int MaxInnerTraineeDisplayCount = 15;
        // The two small games start at 1, which leaves 0 free of a game. The tutorial steps Robber
        // and Kick and the entity Robber are other numbers (10, 16 and 28), so the group matters
        // when choosing a constant.
        static constexpr int SmallGameRobber = 1;
        static constexpr int SmallGameKick = 2;
        // Titles of the arena plots by plot index.
        static constexpr std::array<const char*, 10> AreaTitle = {"甲", "乙", "丙", "丁", "戊",
                                                                  "己", "庚", "辛", "壬", "癸"};

        struct ArenaAttribute
        {
            // Attribute numbers restart in each of the three structs: 1 is the count for an arena
            // but the speed for recruiting and reception. An attribute number is therefore
            // ambiguous without the facility it belongs to.
            static constexpr int Count = 1;
            static constexpr int TeachingSpeed = 2;
            static constexpr int TeachingIncome = 3;
        };

        struct RecruitAttribute
        {
            static constexpr int Speed = 1;
        };

        struct ReceiptionAttribute
        {
            static constexpr int Speed = 1;
        };

        // Tutorial steps, saved as "StepId".
        struct GuideStep
        {
            // The steps run from 0 to 20 without a gap and are stored in saves. Inserting one in
            // the middle would shift the meaning of steps already saved, so that would need a new
            // GameVersion and a migration.
            static constexpr int CreateArena = 0;
            static constexpr int UpgradeArena = 1;
            static constexpr int UpgradeReception = 2;
            static constexpr int UpgradeRecruit = 3;
            static constexpr int Task = 4;
            static constexpr int TransformTrainee = 5;
            static constexpr int TransformInnerTrainee = 6;
            static constexpr int StartAdventure = 7;
            static constexpr int UpgradeTreasure = 8;
            static constexpr int ClaimTreasure = 9;
            static constexpr int Robber = 10;
            static constexpr int Map = 11;
            // Shares its number with PreviousVersionEnd. A stored 12 means this step in a current
            // save but a finished tutorial in one older than version 3, so the save version has to
            // be checked before the step is interpreted.
            static constexpr int UnlockTutor = 12;
            static constexpr int Battle = 13;
            static constexpr int Exercise = 14;
            static constexpr int UpgradeTutor = 15;
            static constexpr int Kick = 16;
            static constexpr int Write = 17;
            static constexpr int Combine = 18;
            static constexpr int ExclusiveArea = 19;
            // Marks the finished tutorial and sits one past the last real step, ExclusiveArea at
            // 19. A step added at the end takes 20 and moves this value, which also affects saves
            // that already hold 20.
            static constexpr int End = 20;
            // Saves older than version 3 ended their tutorial here.
            static constexpr int PreviousVersionEnd = 12;
        };

        // The Chinese numeral of 1 to 8; anything else reads as zero.
        static constexpr const char* GetChineseNum(int num)
        {
            // The array is local, but its elements point to string literals that live for the
            // whole program, so the returned pointer stays valid and the caller must not free it.
            constexpr std::array<const char*, 8> numerals = {"一", "二", "三", "四", "五", "六", "七", "八"};
            // Both ends are tested before the subtraction, so 0, negative numbers and 9 take the
            // fallback instead of indexing outside the array.
            if (num >= 1 && num <= 8)
            {
                // The numerals start at one while the array starts at zero: 3 reads index 2 and
                // gives "三", and 8 reads the last index, 7.
                return numerals[static_cast<std::size_t>(num - 1)];
            }
            return "零";
        }
    };

    // Type ids of the entity table's rows.
    struct Entity
    {
        // The numbers are those of the table's rows, not positions in this list: it starts at 4
        // and skips 6 and 16. A new constant needs the id of an existing row, and closing the gaps
        // would point names at the wrong entities.
        static constexpr int EmptyArena = 4;
        static constexpr int EffectFacilityBuilding = 5;
        static constexpr int EffectWipe = 7;
        static constexpr int EffectArenaUnlock = 8;
        static constexpr int EffectFacilityBuilt = 9;
        static constexpr int EffectCoin = 10;
        // The plain bubble. The rectangle, exp, reception-rest and reward bubbles are rows of
        // their own at 24, 32, 35 and 38, so they cannot be reached by an offset from this id.
        static constexpr int EffectBubble = 11;
        static constexpr int EffectCoinText = 12;
        static constexpr int EffectSpike = 13;
        static constexpr int EffectGhost = 14;
        static constexpr int AdventureBG = 15;
        static constexpr int EffectChangeCloth = 17;
        static constexpr int Car = 18;
        static constexpr int Statue = 19;
        static constexpr int EffectDecoration = 20;
        static constexpr int EffectFastReception = 21;
        static constexpr int EffectSpeedUp = 22;
        static constexpr int EffectArrow = 23;
        static constexpr int EffectBubbleRectangle = 24;
        static constexpr int Chief = 25;
        static constexpr int EffectGiftBoyCoin = 26;
        static constexpr int BattleField = 27;
        static constexpr int Robber = 28;
        static constexpr int EffectRobberHealth = 29;
        // A separate row from EffectSpeedUp at 22, despite the near-identical name.
        static constexpr int EffectSpeedUp2 = 30;
        static constexpr int ProgressBar = 31;
        static constexpr int EffectBubbleExp = 32;
        static constexpr int EffectExercise = 33;
        static constexpr int EffectGiftBoyJadeCoin = 34;
        static constexpr int EffectBubbleReceptionRest = 35;
        static constexpr int GuideHand = 36;
        static constexpr int EffectSpark = 37;
        static constexpr int EffectBubbleReward = 38;
        static constexpr int EffectJadeCoin = 39;
    };

    // Ids of the music table. The battle plays music 3.
    struct Music
    {
        // Music ids are counted apart from sound ids: 1 here is the main music, while 1 in Sound
        // is GetCoin. Passing an id to the wrong table would pick an unrelated entry without a
        // compile error, since both are plain ints.
        static constexpr int MainMusic = 1;
        static constexpr int Adventure = 2;
    };

    // Ids of the sound table.
    struct Sound
    {
        // Together with MartialArts, these names cover the ids 1 to 64 except 9. A new sound
        // therefore needs an id above 64, or it would collide with one already named.
        static constexpr int GetCoin = 1;
        static constexpr int OpenForm = 2;
        static constexpr int ButtonTap = 3;
        static constexpr int LevelUp = 4;
        static constexpr int UnlockRole = 5;
        static constexpr int Building = 6;
        static constexpr int Built = 7;
        static constexpr int BuildingArena = 8;
        static constexpr int AdventureStart = 10;
        static constexpr int AdventureSuccess = 11;
        static constexpr int AdventureFail = 12;
        static constexpr int AdventureDead = 13;
        static constexpr int ArenaUpgradeMutiple = 14;
        static constexpr int ArenaUpgradeTreasure = 15;
        static constexpr int ArenaUpgradeDecorate = 16;
        static constexpr int TreasureUpgrade = 17;
        static constexpr int TreasureUnlock = 18;
        static constexpr int PersonSwitchAdd = 19;
        static constexpr int LibraryUpgrade = 20;
        static constexpr int MoreRecruitCar = 21;
        static constexpr int MapUnlock = 22;
        static constexpr int TutorUnlock = 23;
        static constexpr int TutorUpgrade = 24;
        static constexpr int ExerciseFinished = 25;
        static constexpr int ExpCollect = 26;
        static constexpr int BattleFailed = 27;
        static constexpr int BattleWin = 28;
        static constexpr int AdventureTreasureOpen = 29;
        static constexpr int AdventureItemUse = 30;
        static constexpr int MissionCompleted = 31;
        static constexpr int GetGrade = 32;
        // This id falls inside the span of the martial-arts hits. Choosing a random number from 33
        // to 42 would sometimes play it, so a hit should be chosen by an index from 0 to 8 into
        // MartialArts.
        static constexpr int Down = 40;
        static constexpr int WriteTip = 43;
        static constexpr int ClaimBook = 44;
        static constexpr int AttackRobber = 45;
        static constexpr int RobberFlash = 46;
        static constexpr int RobberFillBlood = 47;
        static constexpr int RobberRecurit = 48;
        static constexpr int RobberButtonAppear = 49;
        static constexpr int RobberGone = 50;
        static constexpr int GetNewBook = 51;
        static constexpr int KickFog = 52;
        static constexpr int KickPin = 53;
        static constexpr int OurTaunt = 54;
        static constexpr int KickButtonAppear = 55;
        static constexpr int Runaway = 56;
        static constexpr int PowerReduce = 57;
        static constexpr int BookCombine = 58;
        static constexpr int EnemyTaunt = 59;
        static constexpr int EffectAdd = 60;
        // The three audience sounds are consecutive, so adding 0, 1 or 2 to this id reaches each
        // of them; renumbering one would break such arithmetic.
        static constexpr int Audience1 = 61;
        static constexpr int Audience2 = 62;
        static constexpr int Audience3 = 63;
        static constexpr int StoryTalk = 64;
        // The nine martial-arts hits; 9 and 40 are other sounds, so the run has gaps.
        static constexpr std::array<int, 9> MartialArts = {33, 34, 35, 36, 37, 38, 39, 41, 42};
    };

    // Animation states of the people's animators.
    struct AnimationName
    {
        // State names are looked up by text, so these have to match the animators letter for
        // letter. The constant's name is no guide to the text.
        static constexpr const char* AnimationWalk = "Trainee1_Walk";
        static constexpr const char* AnimationWait = "Trainee1_Wait";
        static constexpr const char* AnimationIn = "Trainee1_In";
        static constexpr const char* AnimationOut = "Trainee1_Out";
        // The first of the two has no digit in its text, while the second ends in 2, so the pair
        // cannot be built by appending a number.
        static constexpr const char* AnimationDie1 = "Trainee1_Die";
        static constexpr const char* AnimationDie2 = "Trainee1_Die2";
        static constexpr const char* AnimationWin = "Trainee1_Win";
        // A fourth state of this family, kept outside the AnimationTie array; code that picks from
        // the array does not reach it.
        static constexpr const char* AnimationTie4 = "Trainee1_Tie4";
        static constexpr const char* AnimationCrawl1 = "Trainee1_Crawl1";
        static constexpr const char* AnimationCrawl2 = "Trainee1_Crawl2";
        // Numbered as the third crawl state in its text, though the constant is named for its use.
        static constexpr const char* AnimationCrawlDead = "Trainee1_Crawl3";
        static constexpr const char* AnimationTrainerWalk = "Trainer1_Walk";
        static constexpr const char* AnimationTrainerWait = "Trainer1_Wait";
        // Differs from AnimationTrainerWait by just the final 1, so the two are easily swapped.
        static constexpr const char* AnimationTutorWait = "Trainer1_Wait1";
        static constexpr const char* AnimationTraineeMove = "Trainee1_Move";
        static constexpr const char* AnimationTrainerWalk2 = "Trainer1_Walk2";
        static constexpr const char* AnimationChiefWait = "Chief_Wait";
        static constexpr const char* AnimationChiefWork = "Chief_Work";
        static constexpr const char* AnimationGiftBoyWalk = "Trainer1_Gold";
        // The prefix here is "Trainee_" without the 1 that the other trainee states carry.
        static constexpr const char* AnimationDartBox = "Trainee_Box";

        // The three training animations of each arena kind.
        static constexpr std::array<const char*, 3> AnimationMu = {"Trainee1_Mu1", "Trainee1_Mu2",
                                                                   "Trainee1_Mu3"};
        // Indexes run from 0 while the texts count from 1: element 0 is "Trainee1_Mei1" and
        // element 2 is "Trainee1_Mei3". The same holds for the other training arrays.
        static constexpr std::array<const char*, 3> AnimationMei = {"Trainee1_Mei1", "Trainee1_Mei2",
                                                                    "Trainee1_Mei3"};
        static constexpr std::array<const char*, 3> AnimationShi = {"Trainee1_Shi1", "Trainee1_Shi2",
                                                                    "Trainee1_Shi3"};
        static constexpr std::array<const char*, 3> AnimationTie = {"Trainee1_Tie1", "Trainee1_Tie2",
                                                                    "Trainee1_Tie3"};
        static constexpr std::array<const char*, 3> AnimationPing = {"Trainee1_Ping1", "Trainee1_Ping2",
                                                                     "Trainee1_Ping3"};
        // From here on the texts no longer repeat the constant's name: Dart uses "Biao", Sword
        // "Jian", Archery "She" and Pole "Pa". Searching the animators for the English word would
        // find nothing.
        static constexpr std::array<const char*, 3> AnimationDart = {"Trainee1_Biao1", "Trainee1_Biao2",
                                                                     "Trainee1_Biao3"};
        static constexpr std::array<const char*, 3> AnimationSword = {"Trainee1_Jian1", "Trainee1_Jian2",
                                                                      "Trainee1_Jian3"};
        static constexpr std::array<const char*, 3> AnimationArchery = {"Trainee1_She1", "Trainee1_She2",
                                                                        "Trainee1_She3"};
        static constexpr std::array<const char*, 3> AnimationPole = {"Trainee1_Pa1", "Trainee1_Pa2",
                                                                     "Trainee1_Pa3"};
    };

    // Render layers. Scene objects carry a layer number only; the game's three layer names map to the
    // fixed numbers 0 "Default", 5 "UI" and 8 "Background".
    struct Layer
    {
        // The names and the numbers below are two separate lists with no lookup between them, so a
        // changed layer has to be edited in both.
        static constexpr const char* DefaultLayerName = "Default";
        static constexpr const char* UILayerName = "UI";
        static constexpr const char* BackgroundLayerName = "Background";

        // The ids are constexpr functions, so they can stand wherever a constant is needed, but
        // they are called with parentheses, unlike the names above. The numbers 0, 5 and 8 are not
        // consecutive and cannot be looped over.
        static constexpr int DefaultLayerId() { return 0; }
        static constexpr int UILayerId() { return 5; }
        static constexpr int BackgroundLayerId() { return 8; }
    };
};

} // namespace Pavondel2

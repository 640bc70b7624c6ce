// Validity ids for objects that die while referenced: a random life of
// objects made and deleted at a few addresses keeps every id the checker
// gave either valid or deleted, the object's own id the one it answers, and
// an object made again where one died a fresh id; the two debug lines; and
// the design unit's id, which only a checker writes.
#include "ModuleTestSupport.h"
#include "PrintCapture.h"

#include "imodel/model/ImodelObjectValidityChecker.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <random>
#include <set>

namespace {

// An object the checker can write its id into, at an address the test
// reuses as an allocator would.
struct Tracked {
    int GetObjectId() const { return id; }
    void SetObjectId(int value) { id = value; }
    int id = -1;
};

}  // namespace

TEST(ImodelObjectValidityChecker, EveryIdGivenIsValidUntilItsObjectDiesAndANewObjectThereGetsAnother)
{
    std::mt19937 random(9412);
    std::array<Tracked, 6> slots;
    std::array<bool, slots.size()> alive{};
    ImodelObjectValidityChecker<Tracked> checker(100);
    std::map<int, bool> expected;  // every id given: alive or not
    PrintCapture print;
    for (int step = 0; step < 2000; ++step) {
        const std::size_t at = std::uniform_int_distribution<std::size_t>(0, slots.size() - 1)(random);
        Tracked& object = slots[at];
        if (!alive[at]) {
            const int before = object.id;
            checker.CreatingNewObject(&object);
            ASSERT_FALSE(expected.count(object.id)) << "an id is given once";
            ASSERT_GT(object.id, before);
            expected[object.id] = true;
            alive[at] = true;
        } else {
            const int id = checker.GetObjectID(&object);
            ASSERT_EQ(id, object.id);
            checker.DeletingObject(&object);
            expected[id] = false;
            alive[at] = false;
        }
    }
    // Ids count up from the first one, with no gap.
    ASSERT_EQ(checker.GetAllIDs().size(), expected.size());
    EXPECT_EQ(checker.GetAllIDs().front(), 100);
    EXPECT_EQ(checker.GetAllIDs().back(), 100 + static_cast<int>(expected.size()) - 1);
    for (const auto& [id, isAlive] : expected) {
        EXPECT_EQ(checker.IsValidID(id), isAlive) << id;
        EXPECT_EQ(checker.IsDeletedID(id), !isAlive) << id;
    }
    // A life as the checker sees it prints nothing.
    EXPECT_EQ(print.Text(), "");
}

TEST(ImodelObjectValidityChecker, AnObjectItNeverSawOrThatHoldsAnotherIdIsReported)
{
    ImodelObjectValidityChecker<Tracked> checker;
    PrintCapture print;
    Tracked stranger;
    EXPECT_EQ(checker.GetObjectID(&stranger), -1);
    EXPECT_EQ(print.Text(), "ERROR: Object not in map\n");
    EXPECT_EQ(checker.GetObjectID(nullptr), -1);
    EXPECT_EQ(print.Text(), "ERROR: Object not in map\n");  // null is no object

    // Deleting an object it never saw changes nothing.
    checker.DeletingObject(&stranger);
    EXPECT_FALSE(checker.IsDeletedID(-1));

    Tracked object;
    checker.CreatingNewObject(&object);
    const int id = object.id;
    print.Clear();
    // Another checker wrote its own id since: this one's is answered, and reported.
    object.SetObjectId(id + 7);
    EXPECT_EQ(checker.GetObjectID(&object), id);
    EXPECT_EQ(print.Text(), "ERROR: Calling GetObjectID on an invalid object\n");
    // An id deleted twice is deleted once.
    object.SetObjectId(id);
    checker.DeletingObject(&object);
    checker.DeletingObject(&object);
    EXPECT_TRUE(checker.IsDeletedID(id));
    EXPECT_FALSE(checker.IsValidID(id));
}

TEST_F(ModuleFixture, AUnitHasNoIdUntilACheckerGivesItOneAndACopyTakesNone)
{
    EXPECT_EQ(ImodelModule::GetValidityChecker(), nullptr);
    const std::unique_ptr<ImodelModule> unit = MakeModule("alu");
    EXPECT_EQ(unit->GetObjectId(), -1);
    ImodelObjectValidityChecker<ImodelModule> checker(5);
    checker.CreatingNewObject(unit.get());
    EXPECT_EQ(unit->GetObjectId(), 5);
    EXPECT_EQ(checker.GetObjectID(unit.get()), 5);
    const ImodelModule copy(*unit);
    EXPECT_EQ(copy.GetObjectId(), -1);
    checker.DeletingObject(unit.get());
    EXPECT_TRUE(checker.IsDeletedID(5));
}

/*
 * Exercises JSON writing and reading of records, from whole objects down to single writer calls. A
 * record describes itself with a WriteJson and ReadJson pair that list its members by key; ToJson
 * and ToObject drive those pairs, and nested records, lists and owned pointers go through the same
 * member helpers. One filled Sample and its expected text serve both the writing and the
 * round-trip test. The remaining tests cover absent and null members, error messages, and the
 * order of calls that JsonWriter accepts.
 */
#include "engine/core/Log.h"
#include "engine/text/Json.h"

#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace engine;

// Travels as its number, so Agility is written as 2, and the text "Force" is rejected on reading.
enum class Kind
{
    None = 0,
    Force = 1,
    Agility = 2,
};

struct Attribute
{
    int32_t Id = 0;
    int32_t Lv = 0;

    // Writes members only, without the enclosing braces. That lets a derived record call its
    // base's version and have both sets of members land in one object.
    void WriteJson(JsonWriter& w) const
    {
        WriteMember(w, "Id", Id);
        WriteMember(w, "Lv", Lv);
    }
    // A key that is absent leaves its member as it was, so {"Lv":4} read into a fresh record gives
    // Id 0 and Lv 4. The keys must match those in WriteJson or a round trip silently loses the
    // value.
    void ReadJson(const JsonValue& o)
    {
        ReadMember(o, "Id", Id);
        ReadMember(o, "Lv", Lv);
    }
    // Lets the tests compare whole lists of records and the records behind pointers.
    bool operator==(const Attribute&) const = default;
};

struct Levelled
{
    // Starts at 1, not 0, so a test can tell an untouched default from a value reset to zero.
    int32_t Level = 1;
    std::vector<Attribute> Attributes;

    void WriteJson(JsonWriter& w) const
    {
        WriteMember(w, "Level", Level);
        WriteMember(w, "Attributes", Attributes);
    }
    void ReadJson(const JsonValue& o)
    {
        ReadMember(o, "Level", Level);
        ReadMember(o, "Attributes", Attributes);
    }
};

// Own members first, then the inherited ones.
struct Sample : Levelled
{
    // Like "unnamed" below, a default that no zeroing would produce, which shows whether an absent
    // or null member was left alone.
    int32_t Id = -1;
    // The three floats cover the three shapes of output: a fraction, a whole number written
    // without a decimal point, and an exponent.
    float Speed = 0.0f;
    float Whole = 0.0f;
    float Huge = 0.0f;
    double Coins = 0.0;
    bool Open = false;
    std::string Name = "unnamed";
    Kind Type = Kind::None;
    Vector3 Position;
    std::vector<Attribute> Items;
    // The owned pointers make the record movable but not copyable. One is filled and the other
    // left empty, so both an object and a null are written.
    std::unique_ptr<Attribute> Extra;
    std::unique_ptr<Attribute> Missing;

    void WriteJson(JsonWriter& w) const
    {
        WriteMember(w, "Id", Id);
        WriteMember(w, "Speed", Speed);
        WriteMember(w, "Whole", Whole);
        WriteMember(w, "Huge", Huge);
        WriteMember(w, "Coins", Coins);
        WriteMember(w, "Open", Open);
        WriteMember(w, "Name", Name);
        WriteMember(w, "Type", Type);
        WriteMember(w, "Position", Position);
        WriteMember(w, "Items", Items);
        WriteMember(w, "Extra", Extra);
        WriteMember(w, "Missing", Missing);
        // Must stay last: the expected text has Level and Attributes after the record's own
        // members.
        Levelled::WriteJson(w);
    }
    void ReadJson(const JsonValue& o)
    {
        ReadMember(o, "Id", Id);
        ReadMember(o, "Speed", Speed);
        ReadMember(o, "Whole", Whole);
        ReadMember(o, "Huge", Huge);
        ReadMember(o, "Coins", Coins);
        ReadMember(o, "Open", Open);
        ReadMember(o, "Name", Name);
        ReadMember(o, "Type", Type);
        ReadMember(o, "Position", Position);
        ReadMember(o, "Items", Items);
        ReadMember(o, "Extra", Extra);
        ReadMember(o, "Missing", Missing);
        // Without this call Level and Attributes would keep their defaults, since the derived
        // version hides the inherited one.
        Levelled::ReadJson(o);
    }
};

Sample MakeSample()
{
    Sample s;
    s.Id = 7;
    s.Speed = 0.1f;
    s.Whole = 3.0f;
    s.Huge = 1e20f;
    // Not quite 0.3, so it survives the round trip only if seventeen digits are written.
    s.Coins = 0.1 + 0.2;
    s.Open = true;
    // Holds a quote, a backslash, a newline and a control character, which need escaping, and a
    // three-byte UTF-8 character, which is written through unchanged.
    s.Name = "say \"hi\"\\\n\x01\xE7\x94\xB2";
    s.Type = Kind::Agility;
    s.Position = {1.5f, -2.0f, 0.0f};
    s.Items = {{1, 2}, {3, 4}};
    s.Extra = std::make_unique<Attribute>(Attribute{9, 1});
    s.Level = 5;
    return s;
}

// The adjacent literals join into one text. In the raw pieces a backslash is a real character of
// the JSON, while the ordinary piece in the middle is needed for its hex escapes to become bytes.
const char* const kSampleJson =
    R"({"Id":7,"Speed":0.1,"Whole":3,"Huge":1E+20,"Coins":0.30000000000000004,"Open":true,)"
    R"("Name":"say \"hi\"\\\n\u0001)"
    "\xE7\x94\xB2"
    R"(","Type":2,"Position":{"x":1.5,"y":-2,"z":0},"Items":[{"Id":1,"Lv":2},{"Id":3,"Lv":4}],)"
    R"("Extra":{"Id":9,"Lv":1},"Missing":null,"Level":5,"Attributes":[]})";

TEST(JsonRecords, RecordIsWrittenCompactInDeclarationOrder)
{
    EXPECT_EQ(ToJson(MakeSample()), kSampleJson);
}

TEST(JsonRecords, RecordRoundTrips)
{
    const Sample original = MakeSample();
    const Sample copy = ToObject<Sample>(ToJson(original));
    EXPECT_EQ(copy.Id, original.Id);
    EXPECT_EQ(copy.Speed, original.Speed);
    EXPECT_EQ(copy.Whole, original.Whole);
    EXPECT_EQ(copy.Huge, original.Huge);
    EXPECT_EQ(copy.Coins, original.Coins);
    EXPECT_EQ(copy.Open, original.Open);
    EXPECT_EQ(copy.Name, original.Name);
    EXPECT_EQ(copy.Type, original.Type);
    EXPECT_EQ(copy.Position, original.Position);
    EXPECT_EQ(copy.Items, original.Items);
    // An assertion, because the next line dereferences the pointer and must not run if it is null.
    ASSERT_NE(copy.Extra, nullptr);
    EXPECT_EQ(*copy.Extra, *original.Extra);
    EXPECT_EQ(copy.Missing, nullptr);
    EXPECT_EQ(copy.Level, original.Level);
    // Writing the copy again also covers the inherited Attributes list, which has no comparison of
    // its own above.
    EXPECT_EQ(ToJson(copy), kSampleJson);
}

// Unknown keys are skipped, whatever is nested in them. Null acts like an absent key for numbers,
// strings and lists, and a partial Position changes y alone.
TEST(JsonRecords, AbsentOrNullMembersKeepDefaults)
{
    const Sample fromEmpty = ToObject<Sample>(R"({"Unknown":[1,2,{"a":null}],"Id":4})");
    EXPECT_EQ(fromEmpty.Id, 4);
    EXPECT_EQ(fromEmpty.Name, "unnamed");
    EXPECT_EQ(fromEmpty.Level, 1);
    EXPECT_TRUE(fromEmpty.Items.empty());
    EXPECT_EQ(fromEmpty.Extra, nullptr);

    const Sample withNulls = ToObject<Sample>(R"({"Id":null,"Name":null,"Position":{"y":2},"Items":null})");
    EXPECT_EQ(withNulls.Id, -1);
    EXPECT_EQ(withNulls.Name, "unnamed");
    EXPECT_EQ(withNulls.Position, Vector3(0.0f, 2.0f, 0.0f));

    // A null member empties a pointer that was set.
    Sample s = MakeSample();
    // Reads into a filled record, so absent keys keep its present values, not the defaults: Id
    // stays 7 while the null clears Extra.
    s.ReadJson(ParseJson(R"({"Extra":null})"));
    EXPECT_EQ(s.Extra, nullptr);
    EXPECT_EQ(s.Id, 7);
}

TEST(JsonRecords, ListsOfRecordsAtTheTop)
{
    const std::vector<Attribute> list = {{1, 2}, {3, 4}};
    EXPECT_EQ(ToJson(list), R"([{"Id":1,"Lv":2},{"Id":3,"Lv":4}])");
    // A null element is not dropped; it holds its place as a default record, so later elements
    // keep their indexes.
    EXPECT_EQ(ToObject<std::vector<Attribute>>(R"([{"Id":1,"Lv":2},null,{"Lv":4}])"),
              (std::vector<Attribute>{{1, 2}, {0, 0}, {0, 4}}));
    EXPECT_EQ(ToJson(std::vector<std::unique_ptr<Attribute>>(2)), "[null,null]");
    EXPECT_EQ(ToJson(std::unique_ptr<Attribute>()), "null");
    EXPECT_EQ(ToObject<std::unique_ptr<Attribute>>("null"), nullptr);
    // Covered separately because std::vector<bool> hands out proxy objects instead of references
    // to bool.
    EXPECT_EQ(ToJson(std::vector<bool>{true, false}), "[true,false]");
    EXPECT_EQ(ToObject<std::vector<bool>>("[true,false]"), (std::vector<bool>{true, false}));
}

TEST(JsonRecords, BadTextThrowsWithPosition)
{
    const char* bad[] = {"", "{", R"({"Id":})", R"({"Id":1,})", "{'Id':1}", "[1 2]", R"({"Id":1} x)"};
    for (const char* text : bad)
    {
        EXPECT_THROW(ToObject<Sample>(text), JsonException) << text;
    }
    try
    {
        ParseJson(R"({"Id":x})");
        FAIL() << "no exception";
    }
    catch (const JsonException& e)
    {
        // Positions count from one: in {"Id":x} six bytes come before the x, so it is byte 7.
        EXPECT_NE(std::string(e.what()).find("byte 7"), std::string::npos) << e.what();
    }
}

// Values are not converted between types, and a number must fit its member: 2147483648 is one
// above the int32_t maximum and 1e39 exceeds the float range. For nested data the message leads to
// the innermost key, and element numbers start at zero, so Element 1 is the second item.
TEST(JsonRecords, WrongTypesThrowNamingTheKey)
{
    struct Case
    {
        const char* json;
        const char* mentions;
    };
    const Case cases[] = {
        {R"({"Id":"7"})", "'Id'"},
        {R"({"Id":1.5})", "'Id'"},
        {R"({"Id":2147483648})", "'Id'"},
        {R"({"Open":1})", "'Open'"},
        {R"({"Speed":"fast"})", "'Speed'"},
        {R"({"Speed":1e39})", "'Speed'"},
        {R"({"Name":5})", "'Name'"},
        {R"({"Type":"Force"})", "'Type'"},
        {R"({"Position":[1,2,3]})", "'Position'"},
        {R"({"Position":{"x":"1"}})", "'x'"},
        {R"({"Items":{}})", "'Items'"},
        {R"({"Items":[{"Id":1},{"Lv":true}]})", "Element 1 of JSON member 'Items': JSON member 'Lv'"},
        {R"({"Extra":[]})", "'Extra'"},
        {"[]", "JSON value should be an object but is an array"},
    };
    for (const Case& c : cases)
    {
        try
        {
            ToObject<Sample>(c.json);
            // Records the failure without leaving the test, so the rows after it still run.
            ADD_FAILURE() << "no exception for " << c.json;
        }
        catch (const JsonException& e)
        {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos)
                << c.json << ": " << e.what();
        }
    }
}

TEST(JsonRecords, WriterPutsCommasAndEscapes)
{
    JsonWriter w;
    w.WriteArrayStart();
    // One past 2 to the power 53 in magnitude. A double cannot hold it, so exact digits show that
    // integers are not routed through one.
    w.Write(int64_t{-9007199254740993});
    w.Write(1.0 / 3.0);
    w.Write(-0.0f);
    w.Write(false);
    w.WriteNull();
    w.Write("tab\there/\x1f");
    w.WriteArrayStart();
    w.WriteArrayEnd();
    w.WriteObjectStart();
    w.WriteObjectEnd();
    w.WriteEnum(Kind::Force);
    w.WriteArrayEnd();
    EXPECT_EQ(w.ToString(),
              R"([-9007199254740993,0.33333333333333331,0,false,null,"tab\there/\u001f",[],{},1])");
    EXPECT_EQ(ParseJson(w.ToString()).size(), 9u);

    // Taking the text also resets the writer. The write that follows would otherwise be a second
    // top-level value, which is an error.
    EXPECT_EQ(w.TakeText().front(), '[');
    EXPECT_EQ(w.ToString(), "");
    w.Write(5);
    EXPECT_EQ(w.ToString(), "5");
}

TEST(JsonRecords, NonFiniteNumbersBecomeNull)
{
    std::vector<std::string> logged;
    // The sink captures the local list by reference, so it is reset right after the conversion and
    // before the checks. Two of the three values are not finite, hence two messages.
    Log::SetSink([&](LogLevel, std::string_view text) { logged.emplace_back(text); });
    const std::vector<double> values = {std::numeric_limits<double>::quiet_NaN(), 1.0,
                                        -std::numeric_limits<double>::infinity()};
    const std::string text = ToJson(values);
    Log::ResetSink();
    EXPECT_EQ(text, "[null,1,null]");
    EXPECT_EQ(logged.size(), 2u);
    EXPECT_EQ(ToJson(std::vector<float>{std::numeric_limits<float>::infinity()}), "[null]");
}

TEST(JsonRecords, WriterMisuseThrows)
{
    // Gives each sequence a new writer, so no state carries over from one misuse to the next. The
    // sequences cover a name outside an object, ends that do not match a start, a value without a
    // name, a name without a value, and a second top-level value.
    const auto misuse = [](auto steps)
    {
        JsonWriter w;
        EXPECT_THROW(steps(w), JsonException);
    };
    misuse([](JsonWriter& w) { w.WritePropertyName("a"); });
    misuse([](JsonWriter& w) { w.WriteObjectEnd(); });
    misuse([](JsonWriter& w) { w.WriteArrayStart(), w.WriteObjectEnd(); });
    misuse([](JsonWriter& w) { w.WriteObjectStart(), w.Write(1); });
    misuse([](JsonWriter& w) { w.WriteObjectStart(), w.WritePropertyName("a"), w.WritePropertyName("b"); });
    misuse([](JsonWriter& w) { w.WriteObjectStart(), w.WritePropertyName("a"), w.WriteObjectEnd(); });
    misuse([](JsonWriter& w) { w.Write(1), w.Write(2); });
}

} // namespace

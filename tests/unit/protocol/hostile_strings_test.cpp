// Every relay and chat message, and the stream values, with hostile text in each of its string
// fields in turn: the writer either refuses the message (and the measure agrees) or the reader
// gives back exactly the message that was written. What a reader refuses must never be written.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "protocol/chat_messages.h"
#include "protocol/message.h"
#include "protocol/relay_messages.h"
#include "protocol/stream_values.h"

using namespace dv::protocol;
namespace r = dv::protocol::relay;
namespace c = dv::protocol::chat;

namespace {

// Walks a message as the streams do but holds it to no rule: it notes every field, so two
// messages compare field by field, and hands each string field to `onString` (which may change it).
class FieldWalk {
  public:
    // Presents the walk to the serialize functions as a stream that does not read, since the value
    // it visits is already filled.
    static constexpr bool kReading = false;
    // Called before the field is noted, so `fields` holds the text as changed. `maxBytes` is the
    // bound the message's serialize gives for that field.
    std::function<void(std::string&, std::size_t maxBytes)> onString;
    std::vector<std::string> fields;

    bool u8(const std::uint8_t& v) { return note("u8 " + std::to_string(v)); }
    bool u16(const std::uint16_t& v) { return note("u16 " + std::to_string(v)); }
    bool u32(const std::uint32_t& v) { return note("u32 " + std::to_string(v)); }
    bool i32(const std::int32_t& v) { return note("i32 " + std::to_string(v)); }
    // Floats are noted by their bit pattern, so the comparison is exact: 0 and -0 differ, and a
    // NaN equals itself when its bits survive.
    bool f32(const float& v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        return note("f32 " + std::to_string(bits));
    }
    bool boolean(const bool& v) { return note(v ? "true" : "false"); }
    bool string(std::string& v, std::size_t maxBytes) {
        if (onString) onString(v, maxBytes);
        return note("str " + v);
    }
    // Byte fields are compared but not handed to `onString`, so no hostile text is put into them.
    bool bytes(const std::vector<std::uint8_t>& v, std::size_t) {
        return note("bytes " + std::string(v.begin(), v.end()));
    }
    // The length goes in ahead of the entries, so lists of different sizes cannot compare equal.
    // The results of `each` are ignored because the walk never refuses.
    template <typename T, typename Fn>
    bool list(std::vector<T>& v, std::size_t, Fn&& each) {
        note("list " + std::to_string(v.size()));
        for (auto& e : v) each(*this, e);
        return true;
    }
    // Presence is a note of its own, which keeps an absent value apart from a present one that has
    // no fields.
    template <typename T, typename Fn>
    bool optional(std::optional<T>& v, Fn&& each) {
        note(v ? "present" : "absent");
        if (v) each(*this, *v);
        return true;
    }

  private:
    // Returning true for any field keeps serialize going to the end, even past text that a real
    // stream would refuse.
    bool note(std::string field) {
        fields.push_back(std::move(field));
        return true;
    }
};

enum class Verdict { Written, Refused };
// The text is a function of the field's bound, so one entry can sit exactly at or just past the
// limit of any field. The verdict is the same for all fields.
struct HostileText {
    const char* what;
    std::function<std::string(std::size_t maxBytes)> text;
    Verdict verdict;
};

// Fills the bound exactly with two-byte letters, with a single 'a' first when the bound is odd:
// for 5 that is "a" and two letters, 1 + 2 + 2 bytes.
std::string twoByteLettersUpTo(std::size_t maxBytes) {
    std::string s(maxBytes % 2, 'a');
    while (s.size() < maxBytes) s += "é";
    return s;
}

const std::vector<HostileText>& hostileTexts() {
    using V = Verdict;
    // Ignores the bound. The fixed texts expected to be written take up to four bytes, so a field
    // with a smaller bound would need other verdicts.
    auto fixed = [](std::string s) { return [s](std::size_t) { return s; }; };
    // Lengths count bytes, not letters: with a bound of 32, 31 a's and a two-byte letter make 33
    // and are refused. The 0x10000 entry is 65536 bytes, one more than a u16 can count; cut down
    // to a u16 its length would be 0. The NUL entry gives its length explicitly because a plain
    // literal would end at the NUL.
    static const std::vector<HostileText> texts = {
        {"empty", fixed(""), V::Written},
        {"at the bound", [](std::size_t n) { return std::string(n, 'a'); }, V::Written},
        {"one past the bound", [](std::size_t n) { return std::string(n + 1, 'a'); }, V::Refused},
        {"two-byte letters up to the bound", twoByteLettersUpTo, V::Written},
        {"a two-byte letter across the bound", [](std::size_t n) { return std::string(n - 1, 'a') + "é"; },
         V::Refused},
        {"past what a u16 length holds", [](std::size_t) { return std::string(0x10000, 'a'); }, V::Refused},
        {"an embedded NUL", fixed(std::string("a\0b", 3)), V::Written},
        {"the last code point", fixed("\xF4\x8F\xBF\xBF"), V::Written},
        {"a lone continuation byte", fixed("\x80"), V::Refused},
        {"a byte no UTF-8 has", fixed("\xFF"), V::Refused},
        {"an overlong NUL", fixed("\xC0\x80"), V::Refused},
        {"an overlong slash in three bytes", fixed("\xE0\x80\xAF"), V::Refused},
        {"an overlong euro sign in four bytes", fixed("\xF0\x82\x82\xAC"), V::Refused},
        {"a surrogate", fixed("\xED\xA0\x80"), V::Refused},
        {"beyond U+10FFFF", fixed("\xF4\x90\x80\x80"), V::Refused},
        {"a sequence cut at the end", fixed("ok\xE2\x82"), V::Refused},
        {"good text, then a bad byte", fixed("Çiğdem\xFF"), V::Refused},
    };
    return texts;
}

// Takes the value by copy, because the walk needs a mutable reference even when it only notes
// fields.
template <typename Value, typename Walk>
std::vector<std::string> fieldsOf(Value v, Walk walk) {
    FieldWalk w;
    walk(w, v);
    return w.fields;
}

// Puts `text` into string field `slot` of `value` (fields counted in wire order).
template <typename Value, typename Walk>
Value withText(Value value, Walk walk, std::size_t slot, const HostileText& text) {
    FieldWalk w;
    std::size_t seen = 0;
    w.onString = [&](std::string& s, std::size_t maxBytes) {
        // The counter moves on at each string, so exactly one field is replaced and the others
        // keep the sample's text. A refusal can then be put down to that one field.
        if (seen++ == slot) s = text.text(maxBytes);
    };
    walk(w, value);
    return value;
}

// `codec` gives encode(value) -> bytes (empty: refused), measure(value) and decode(bytes, value).
template <typename Value, typename Walk, typename Codec>
void expectWrittenOnlyWhatIsRead(const char* name, const Value& sample, Walk walk, Codec codec) {
    // The slots are counted on the sample itself, so strings in an empty list or an absent
    // optional would go untested without any failure.
    std::size_t slots = 0;
    FieldWalk counter;
    counter.onString = [&](std::string&, std::size_t) { ++slots; };
    Value copy = sample;
    walk(counter, copy);

    // Holds encode, measure and decode to one another. A refused value must measure 0; a written
    // one must measure its exact size, decode, and give the same fields. Either outcome must also
    // be the expected one.
    auto check = [&](const Value& value, const std::string& what, Verdict verdict) {
        auto bytes = codec.encode(value);
        // Empty output stands for a refusal, so even a message without fields, such as LeaveRoom,
        // has to encode to at least one byte.
        if (bytes.empty()) {
            EXPECT_EQ(codec.measure(value), 0u) << name << ", " << what << ": measured what was not written";
            EXPECT_TRUE(verdict == Verdict::Refused) << name << ", " << what << ": refused";
            return;
        }
        EXPECT_TRUE(verdict == Verdict::Written)
            << name << ", " << what << ": written, yet its reader refuses it";
        EXPECT_EQ(codec.measure(value), bytes.size()) << name << ", " << what;
        Value back{};
        // A failed ASSERT leaves only this lambda, so the remaining slots and texts are still
        // checked.
        ASSERT_TRUE(codec.decode(bytes, back)) << name << ", " << what << ": written but not read back";
        // Comparing the notes of two walks needs no equality operator on the messages, and a
        // failure prints the fields that differ.
        EXPECT_EQ(fieldsOf(back, walk), fieldsOf(value, walk))
            << name << ", " << what << ": read back otherwise";
    };
    // The untouched sample goes first: if it is refused, the verdicts below say nothing about the
    // hostile text.
    check(sample, "as sampled", Verdict::Written);
    // Each slot gets all 17 texts, so a message with three strings has 1 + 3 * 17 = 52 checks.
    for (std::size_t slot = 0; slot < slots; ++slot)
        for (const auto& text : hostileTexts())
            check(withText(sample, walk, slot, text), "string " + std::to_string(slot) + " " + text.what,
                  text.verdict);
}

struct MessageCodec {
    template <typename Msg>
    std::vector<std::uint8_t> encode(const Msg& m) const {
        // The qualification is needed: inside this struct a plain `encode` would find the member
        // and call itself. The same holds for the two below.
        return dv::protocol::encode(m);
    }
    template <typename Msg>
    std::size_t measure(const Msg& m) const {
        return dv::protocol::measure(m);
    }
    template <typename Msg>
    bool decode(const std::vector<std::uint8_t>& bytes, Msg& m) const {
        return dv::protocol::decode(bytes, m);
    }
};

// The walk runs the message's own serialize with FieldWalk in place of a stream, so a field added
// there is covered here as soon as the sample fills it.
template <typename Msg>
void expectMessage(const char* service, const Msg& sample) {
    std::string name = std::string(service) + " message " + std::to_string(static_cast<int>(Msg::kType));
    expectWrittenOnlyWhatIsRead(
        name.c_str(), sample, [](auto& s, Msg& m) { return serialize(s, m); }, MessageCodec{});
}

// Samples with every list holding an entry and every optional present, so each string is reached.
r::RoomState sampleRoom() {
    return {"room",
            {3, true, true, true},
            std::vector<std::string>{"bo"},
            1,
            2,
            {{1, "ana", "Ana"}, {2, "bo", "Bo"}}};
}
// One value is a list of strings and the other a boolean, so text nested inside a property is in
// the sample as well as the keys.
r::PropertyTable sampleProperties() {
    return {{r::kKeyExpectedUsers, r::PropertyValue{std::vector<std::string>{"ana", "bo"}}},
            {r::kKeyIsOpen, r::PropertyValue{true}}};
}
// One argument each of text, integer, float and boolean, so a call mixing them has to survive the
// round trip.
std::vector<r::RpcArg> sampleArgs() {
    return {r::RpcArg{std::string("fire")}, r::RpcArg{std::int32_t{-5}}, r::RpcArg{2.5f}, r::RpcArg{true}};
}
r::Instantiate sampleObject() {
    return {"Runner", {0.65f, 0.072f, -8.2f}, {0, 0, 0, 1}, {1001, 1002}};
}

}  // namespace

TEST(HostileStrings, RelayMessagesAreRefusedWhenWrittenOrReadBackExactly) {
    expectMessage("relay", r::Hello{r::kVersion, "ana", "Ana", "tok.en"});
    expectMessage(
        "relay",
        r::JoinRequest{
            r::JoinKind::JoinOrCreate, "room", {3, true, true, false}, std::vector<std::string>{"bo"}});
    expectMessage("relay", r::LeaveRoom{});
    expectMessage("relay", r::SetProperties{7, sampleProperties(), sampleProperties()});
    expectMessage("relay", r::Rpc{1001, r::RpcTarget::AllBuffered, "TakeDamage", sampleArgs()});
    expectMessage("relay", sampleObject());
    expectMessage("relay", r::Destroy{1001});
    expectMessage("relay", r::FindFriends{3, {"ana", "bo"}});
    expectMessage("relay", r::StreamData{9, {{1001, {1, 2, 3}}}});
    expectMessage("relay", r::Welcome{"ana", "Ana"});
    expectMessage("relay", r::JoinResult{r::JoinKind::Join, r::ReturnCode::Ok, false, sampleRoom()});
    expectMessage("relay", r::LeftRoom{});
    expectMessage("relay", r::PlayerJoined{{3, "cy", "Cy"}});
    expectMessage("relay", r::PlayerLeft{3});
    expectMessage("relay", r::MasterChanged{2});
    expectMessage("relay", r::PropertiesResult{7, r::ReturnCode::ConditionFailed});
    expectMessage("relay", r::PropertiesChanged{1, sampleProperties()});
    expectMessage("relay", r::RpcEvent{2, 1001, "TakeDamage", sampleArgs()});
    expectMessage("relay", r::InstantiateEvent{1, sampleObject()});
    expectMessage("relay", r::DestroyEvent{1001});
    expectMessage("relay", r::FriendsResult{3, {{"ana", true, true, "room"}, {"bo", true, false, ""}}});
    expectMessage("relay", r::StreamEvent{1, 9, {{1001, {1, 2, 3}}}});
}

TEST(HostileStrings, ChatMessagesAreRefusedWhenWrittenOrReadBackExactly) {
    expectMessage("chat", c::Hello{c::kVersion, "ana", "Ana", "tok.en"});
    expectMessage("chat", c::SendPrivate{"bo", "party-invite"});
    expectMessage("chat", c::Welcome{"ana"});
    expectMessage("chat", c::PrivateMessage{"ana", "bo", "party-invite"});
}

TEST(HostileStrings, StreamValuesAreRefusedWhenWrittenOrReadBackExactly) {
    // Segments are not messages with a type of their own, so they go through their own encode and
    // decode functions under the same three-call interface.
    struct SegmentCodec {
        std::vector<std::uint8_t> encode(const std::vector<r::StreamSegment>& s) const {
            return r::encodeSegments(s);
        }
        std::size_t measure(const std::vector<r::StreamSegment>& s) const {
            MeasureStream m;
            // serializeSegments wants a mutable reference, hence the cast. The size counts only if
            // the walk succeeded; a refusal has to come out as 0, as the shared check demands.
            return r::serializeSegments(m, const_cast<std::vector<r::StreamSegment>&>(s)) ? m.size() : 0;
        }
        bool decode(const std::vector<std::uint8_t>& bytes, std::vector<r::StreamSegment>& s) const {
            return r::decodeSegments(bytes, s);
        }
    };
    // "run" is the only string here, so the hostile texts all go into that value, while the float
    // beside it and the array in the second segment must come back unchanged.
    std::vector<r::StreamSegment> sample{{r::StreamValue{std::string("run")}, r::StreamValue{0.5f}},
                                         {r::StreamValue{std::array<float, 3>{1, 2, 3}}}};
    expectWrittenOnlyWhatIsRead(
        "stream segments", sample,
        [](auto& s, std::vector<r::StreamSegment>& v) { return r::serializeSegments(s, v); }, SegmentCodec{});
}

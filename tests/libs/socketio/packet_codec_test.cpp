/*
 * Checks the text codec in its two layers: the outer Engine.IO frame, whose first digit is the
 * type, and the Socket.IO packet carried inside a message frame. A table of broken payloads must
 * be refused with a reason, while well-formed ones are taken apart field by field. Encoding is
 * compared with exact strings and then fed back through the decoder. Two further tests cut a frame
 * at each length and try open packets with unusable values.
 */
#include "socketio/packet_codec.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace socketio;
using namespace Qt::Literals::StringLiterals;

namespace {

struct Malformed
{
    // Also becomes the test's name, so it must stay unique once its punctuation has been replaced
    // by underscores.
    const char *name;
    QString payload;
};

// Payloads of Engine.IO message packets that the client must drop.
const Malformed kMalformedPackets[] = {
    {"empty", QString()},
    {"unknown type", QStringLiteral("7[\"order_count\"]")},
    {"non-digit type", QStringLiteral("x")},
    {"binary event", QStringLiteral("51-/user,[\"order_count\",{\"_placeholder\":true,\"num\":0}]")},
    {"binary ack", QStringLiteral("61-/user,3[{\"_placeholder\":true,\"num\":0}]")},
    {"truncated JSON", QStringLiteral("2/user,[\"order_count\",{\"pending\":")},
    {"bad JSON", QStringLiteral("2/user,[order_count]")},
    {"two JSON values", QStringLiteral("2/user,[\"a\"],[\"b\"]")},
    {"event without data", QStringLiteral("2/user,")},
    {"event data not an array", QStringLiteral("2/user,{\"pending\":1}")},
    {"event with empty array", QStringLiteral("2/user,[]")},
    {"event name not a string", QStringLiteral("2/user,[{\"pending\":1}]")},
    {"event name is null", QStringLiteral("2/user,[null]")},
    {"ack data not an array", QStringLiteral("3/user,4{}")},
    {"connect data not an object", QStringLiteral("0/user,[\"sid\"]")},
    {"disconnect with data", QStringLiteral("1/user,{}")},
    {"connect error without data", QStringLiteral("4/user,")},
    {"connect error with a number", QStringLiteral("4/user,401")},
    {"huge ack id", QStringLiteral("3/user,99999999999999999999999[]")},
    {"ack id just past 2^53-1", QStringLiteral("3/user,9007199254740992[]")},
    {"namespace without payload", QStringLiteral("2/user")},
};

// GoogleTest finds this by argument-dependent lookup and prints the short name in failure
// messages, not the raw bytes of the struct.
void PrintTo(const Malformed &malformed, std::ostream *os)
{
    *os << malformed.name;
}

class MalformedPacketTest : public ::testing::TestWithParam<Malformed>
{
};

TEST_P(MalformedPacketTest, IsRejectedWithAReason)
{
    QString error;
    // Both halves matter: no packet comes back, and the error text is filled in so that the caller
    // can report why.
    EXPECT_FALSE(codec::decodePacket(GetParam().payload, &error).has_value());
    EXPECT_FALSE(error.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Table, MalformedPacketTest, ::testing::ValuesIn(kMalformedPackets), [](const auto &info) {
    // GoogleTest accepts only letters, digits and underscores in these names, so "non-digit type"
    // becomes "non_digit_type".
    std::string name = info.param.name;
    for (char &c : name)
        c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

TEST(PacketCodecTest, DecodesWellFormedPackets)
{
    // The parts in order are the type digit 2, the namespace up to the comma, the ack id 17 and
    // the JSON array.
    const auto event = codec::decodePacket(u"2/user,17[\"order_count\",{\"pending\":3}]");
    ASSERT_TRUE(event);
    EXPECT_EQ(event->type, PacketType::Event);
    EXPECT_EQ(event->nsp, u"/user");
    EXPECT_EQ(event->ackId, 17u);
    EXPECT_EQ(event->data, QJsonValue(QJsonArray{u"order_count"_s, QJsonObject{{u"pending"_s, 3}}}));

    // Without a namespace the packet belongs to "/", and without digits before the array the ack
    // id is absent, not 0.
    const auto root = codec::decodePacket(u"2[\"hello\"]");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->nsp, u"/");
    EXPECT_FALSE(root->ackId);

    const auto connect = codec::decodePacket(u"0/user,{\"sid\":\"abc\"}");
    ASSERT_TRUE(connect);
    EXPECT_EQ(connect->type, PacketType::Connect);
    EXPECT_EQ(connect->data.toObject().value(u"sid").toString(), u"abc");

    const auto refused = codec::decodePacket(u"4/user,{\"message\":\"unauthorized\"}");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->type, PacketType::ConnectError);
    // A refusal may carry a bare string as well as an object; the table above shows that a number
    // or no data is rejected.
    const auto legacyRefusal = codec::decodePacket(u"4/user,\"Invalid namespace\"");
    ASSERT_TRUE(legacyRefusal);
    EXPECT_EQ(legacyRefusal->data.toString(), u"Invalid namespace");

    const auto disconnect = codec::decodePacket(u"1/user,");
    ASSERT_TRUE(disconnect);
    EXPECT_EQ(disconnect->type, PacketType::Disconnect);
    // Undefined, not null, marks a packet that came without data.
    EXPECT_TRUE(disconnect->data.isUndefined());

    // 2^53 - 1 is the largest accepted id; the table above rejects the next number,
    // 9007199254740992.
    const auto ack = codec::decodePacket(u"3/user,9007199254740991[\"ok\"]");
    ASSERT_TRUE(ack);
    EXPECT_EQ(ack->ackId, codec::kMaxAckId);
}

TEST(PacketCodecTest, EncodesEventsConnectsAndAckIds)
{
    EXPECT_EQ(codec::encodePacket(codec::eventPacket(u"/user"_s, u"msg"_s, {u"test"_s})), u"2/user,[\"msg\",\"test\"]");
    EXPECT_EQ(codec::encodePacket(codec::eventPacket(u"/user"_s, u"echo"_s, {1, QJsonObject{{u"a"_s, true}}}, 12)),
              u"2/user,12[\"echo\",1,{\"a\":true}]");
    // An ack id of 0 is a real id and has to be written: "20" is type 2 followed by id 0. The root
    // namespace is left out.
    EXPECT_EQ(codec::encodePacket(codec::eventPacket(u"/"_s, u"msg"_s, {}, 0)), u"20[\"msg\"]");
    EXPECT_EQ(codec::encodePacket(controlPacket(PacketType::Connect, u"/user"_s)), u"0/user,");
    // With the root namespace even the comma goes, which leaves the bare type digit.
    EXPECT_EQ(codec::encodePacket(controlPacket(PacketType::Disconnect, u"/"_s)), u"1");
    // The outer layer puts its own type digit 4 in front, so an event travels as "42".
    EXPECT_EQ(codec::encodeEngine(EngineType::Message, u"2[\"a\"]"_s), u"42[\"a\"]");
    EXPECT_EQ(codec::encodeEngine(EngineType::Pong), u"3");

    // What the client writes, it reads back unchanged.
    const Packet sent = codec::eventPacket(u"/user"_s, u"ev,with/odd\"chars"_s, {u"中文"_s, 1.5, QJsonValue::Null},
                                           4242);
    // The event name holds a comma, a slash and a quote, characters that also delimit the header
    // or the JSON, so the round trip shows that they are not mistaken for separators.
    const auto back = codec::decodePacket(codec::encodePacket(sent));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->nsp, sent.nsp);
    EXPECT_EQ(back->ackId, sent.ackId);
    EXPECT_EQ(back->data, sent.data);
}

TEST(PacketCodecTest, EveryTruncationOfAFrameIsHandledSafely)
{
    const QString frame = u"42/user,7[\"order_count\",{\"pending\":3,\"loader_taking\":[1,2]}]"_s;
    // Runs from the empty string up to and including the full frame, so the last pass is the one
    // that may yield an event.
    for (qsizetype n = 0; n <= frame.size(); ++n) {
        const auto engine = codec::decodeEngine(QStringView(frame).left(n));
        // The empty prefix stops here. From "4" on the frame is a message, and its payload goes to
        // the packet decoder.
        if (!engine)
            continue;
        const auto packet = codec::decodePacket(engine->data);
        if (packet && packet->type == PacketType::Event) {
            // Only the complete frame decodes to an event, and then with its name first.
            EXPECT_EQ(n, frame.size());
            EXPECT_TRUE(packet->data.toArray().first().isString());
        }
    }
}

TEST(PacketCodecTest, EngineFramesAndOpenPackets)
{
    EXPECT_FALSE(codec::decodeEngine(u""));
    EXPECT_FALSE(codec::decodeEngine(u"7"));
    EXPECT_FALSE(codec::decodeEngine(u"b4AAAA")); // base64 binary belongs to polling, not here
    const auto ping = codec::decodeEngine(u"2");
    ASSERT_TRUE(ping);
    EXPECT_EQ(ping->type, EngineType::Ping);

    // Fields the client does not read, such as "upgrades" and "maxPayload", do not make the packet
    // invalid.
    const auto open = codec::decodeOpen(
        uR"({"sid":"s1","upgrades":[],"pingInterval":25000,"pingTimeout":20000,"maxPayload":9})");
    ASSERT_TRUE(open);
    EXPECT_EQ(open->sid, u"s1");
    EXPECT_EQ(open->pingInterval, std::chrono::milliseconds(25000));
    EXPECT_EQ(open->pingTimeout, std::chrono::milliseconds(20000));

    // In order: empty input, an array, cut-off JSON, no sid, a zero interval, an interval given as
    // a string, one too large for a millisecond count, and a negative one. The string "25000" is
    // not converted to a number.
    for (const char16_t *bad : {u"", u"[]", u"{", u"{\"pingInterval\":1,\"pingTimeout\":1}",
                                u"{\"sid\":\"s\",\"pingInterval\":0,\"pingTimeout\":1}",
                                u"{\"sid\":\"s\",\"pingInterval\":\"25000\",\"pingTimeout\":1}",
                                u"{\"sid\":\"s\",\"pingInterval\":1e300,\"pingTimeout\":1}",
                                u"{\"sid\":\"s\",\"pingInterval\":-5,\"pingTimeout\":1}"}) {
        QString error;
        EXPECT_FALSE(codec::decodeOpen(QStringView(bad), &error)) << QString::fromUtf16(bad).toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
}

} // namespace

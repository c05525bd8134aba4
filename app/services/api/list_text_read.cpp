#include "services/api/list_text_read.h"

#ifdef ZELK_HAVE_SIMDJSON
#include "core/resident_pages.h"

namespace json::simd {

namespace {

simdjson::dom::parser makeParser()
{
    // On failure the parser allocates on first use and every document deeper than the tree
    // reader's limit is still refused by it.
    simdjson::dom::parser parser;
    [[maybe_unused]] const auto allocated = parser.allocate(simdjson::SIMDJSON_PADDING, json::kMaxDepth);
    return parser;
}

constexpr qsizetype kSharedParserMaxBytes = 256 * 1024;

// Whether the bytes after `utf8`'s text, up to the reader's padding, belong to its block (what the
// HTTP client leaves after each body): the text is then read in place. The reader only looks at
// them through whole-block loads, and nothing it gives depends on their values.
bool hasRoomAfter(const QByteArray& utf8)
{
    QByteArray shared = utf8; // shares the block; data_ptr() of a non-const array does not detach
    return shared.data_ptr().freeSpaceAtEnd() >= static_cast<qsizetype>(simdjson::SIMDJSON_PADDING);
}

// Sizes a parser of its own for a text of `length` bytes and makes resident the parts of its
// buffers a list of records fills (measured on the club's lists: one structural character in four
// to five bytes, a tape entry for one in seven to ten; the strings, keys included, about as long as
// the text). What stays untouched of the buffers, sized for the worst text, is never made resident.
void prepareForLargeText(simdjson::dom::parser& parser, size_t length)
{
    if (parser.allocate(length, json::kMaxDepth) != simdjson::SUCCESS ||
        parser.doc.allocate(length) != simdjson::SUCCESS || !parser.implementation) {
        return; // the parse sizes the buffers itself, and reports a failure
    }
    makeResident(parser.implementation->structural_indexes.get(), (length / 4) * sizeof(uint32_t));
    makeResident(parser.doc.tape.get(), (length / 6) * sizeof(uint64_t));
    makeResident(parser.doc.string_buf.get(), length);
}

} // namespace

Document::Document(const QByteArray& utf8)
{
    thread_local simdjson::dom::parser sharedParser = makeParser();
    if (utf8.size() > kSharedParserMaxBytes) {
        m_ownParser.emplace(makeParser());
        prepareForLargeText(*m_ownParser, static_cast<size_t>(utf8.size()));
    }
    simdjson::dom::parser& parser = m_ownParser ? *m_ownParser : sharedParser;
    // Without the room, the parser copies the text into a padded buffer of its own.
    m_ok =
        parser.parse(utf8.constData(), static_cast<size_t>(utf8.size()), !hasRoomAfter(utf8)).get(m_root) ==
        simdjson::SUCCESS;
}

std::vector<simdjson::dom::element> Document::listUnder(std::string_view key) const
{
    std::vector<simdjson::dom::element> items;
    simdjson::dom::object object;
    if (!m_ok || m_root.get_object().get(object) != simdjson::SUCCESS) {
        return items;
    }
    std::optional<simdjson::dom::element> value;
    for (const auto field : object) {
        if (field.key == key) {
            value = field.value;
        }
    }
    simdjson::dom::array list;
    if (!value || value->get_array().get(list) != simdjson::SUCCESS) {
        return items;
    }
    items.reserve(list.size());
    for (simdjson::dom::element item : list) {
        items.push_back(item);
    }
    return items;
}

std::optional<QString> textForm(simdjson::dom::element value)
{
    switch (value.type()) {
    case simdjson::dom::element_type::STRING: {
        const std::string_view text = value.get_string().value_unsafe();
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }
    case simdjson::dom::element_type::INT64:
        return QString::number(value.get_int64().value_unsafe());
    case simdjson::dom::element_type::UINT64:
        return QString::number(value.get_uint64().value_unsafe());
    case simdjson::dom::element_type::DOUBLE:
        return json::formatDouble(value.get_double().value_unsafe());
    case simdjson::dom::element_type::BOOL:
        return value.get_bool().value_unsafe() ? QStringLiteral("true") : QStringLiteral("false");
    case simdjson::dom::element_type::NULL_VALUE:
        return std::nullopt;
    default:
        // A nested object or list: its compact JSON text, as the tree reader gives it.
        return json::textForm(json::parse(simdjson::minify(value)));
    }
}

std::optional<QString> RepeatedTexts::textForm(simdjson::dom::element value)
{
    if (value.type() == simdjson::dom::element_type::INT64) {
        const int64_t number = value.get_int64().value_unsafe();
        auto it = m_integers.find(number);
        if (it == m_integers.end()) {
            it = m_integers.emplace(number, QString::number(number)).first;
        }
        return it->second;
    }
    if (value.type() != simdjson::dom::element_type::STRING) {
        return json::simd::textForm(value);
    }
    const std::string_view text = value.get_string().value_unsafe();
    auto it = m_texts.find(text);
    if (it == m_texts.end()) {
        it = m_texts.emplace(text, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))).first;
    }
    return it->second;
}

double number(simdjson::dom::element value)
{
    switch (value.type()) {
    case simdjson::dom::element_type::INT64:
        return static_cast<double>(value.get_int64().value_unsafe());
    case simdjson::dom::element_type::UINT64:
        return static_cast<double>(value.get_uint64().value_unsafe());
    case simdjson::dom::element_type::DOUBLE:
        return value.get_double().value_unsafe();
    case simdjson::dom::element_type::STRING:
        return json::numberInText(*textForm(value));
    default:
        // true, false, null, an object or a list: no number in their text forms.
        return 0.0;
    }
}

} // namespace json::simd
#endif

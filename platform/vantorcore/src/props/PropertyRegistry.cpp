/*
 * Keeps the descriptors of all properties in one index, searchable by id and by settings key. The
 * index is filled with the core descriptors on first use, and extra ones can be added and removed
 * as a group. Public functions take the registry's lock and then call the unlocked Registry
 * methods. Descriptors are checked by findDescriptorProblem before they are added as extras, so
 * that keys stay readable in settings files and ranges stay consistent.
 */
#include "vantor/props/PropertyRegistry.h"

#include "tulmar/core/Exception.h"
#include "tulmar/thread/Locks.h"
#include "vantor/props/ConfSerialization.h"

#include <map>

namespace Tulmar::Vantor {

namespace {

/// The registry as one index. std::map keeps its entries in place while others come and go, so the pointers
/// `get` hands out stay valid.
class Registry : public Noncopyable {
public:
    Registry() {
        for (const PropertyDescriptor& descriptor : PropertyRegistry::getCoreDescriptors()) {
            TULMAR_ASSERT(mById.count(descriptor.id) == 0 && mByKey.count(getConfKey(descriptor)) == 0);
            insert(descriptor);
        }
    }

    // The methods below do not lock. Callers hold this for reading around lookups and for writing
    // around insert and erase.
    ReaderWriterLock lock;

    const PropertyDescriptor* find(const i32 id) const {
        const auto found = mById.find(id);
        return found != mById.end() ? &found->second : nullptr;
    }
    // The key map stores ids, not pointers, so a lookup by key takes a second step through mById.
    const PropertyDescriptor* findKey(const String& key) const {
        const auto found = mByKey.find(key);
        return found != mByKey.end() ? find(found->second) : nullptr;
    }
    // emplace leaves an existing entry as it is, so a duplicate id or key would go unnoticed and
    // the two maps would disagree. Callers check for both beforehand.
    void insert(const PropertyDescriptor& descriptor) {
        mById.emplace(descriptor.id, descriptor);
        mByKey.emplace(getConfKey(descriptor), descriptor.id);
    }
    void erase(const i32 id) {
        // The key is computed from the stored descriptor, so it has to be erased before the
        // descriptor is. An unknown id makes at throw.
        mByKey.erase(getConfKey(mById.at(id)));
        mById.erase(id);
    }
    // Ordered by ascending id, whatever the order of insertion. getIds and the descriptor hash
    // both take their order from this.
    Stack<const PropertyDescriptor*> all() const {
        Stack<const PropertyDescriptor*> result;
        for (const auto& entry : mById) {
            result.push(&entry.second);
        }
        return result;
    }

    // Ids added by addExtraDescriptors, which tell removeExtraDescriptors what to take out while
    // the core entries stay.
    Stack<i32> extraIds;

private:
    std::map<i32, PropertyDescriptor> mById;
    std::map<String, i32> mByKey;
};

Registry& registry() {
    // Built once, on the first call, even if several threads arrive together. getCoreDescriptors
    // must not call back into this function, as entering the initialization again is undefined.
    static Registry instance;
    return instance;
}

bool isNumeric(const PropertyType type) {
    return type == PropertyType::INT || type == PropertyType::FLOAT;
}

// Returns the end of a sentence that the caller completes with the property's id. The caller has
// already matched the default's type; otherwise asInt below could truncate a Float default and
// compare the wrong number.
Optional<String> findRangeProblem(const PropertyDescriptor& descriptor) {
    if (descriptor.minimum.isEmpty() && descriptor.maximum.isEmpty()) {
        return NONE;
    }
    // A range has both ends or none.
    if (descriptor.minimum.isEmpty() || descriptor.maximum.isEmpty()) {
        return String(u"has only one end of a range");
    }
    if (!isNumeric(descriptor.type)) {
        return String(u"has a range but its type has no order");
    }
    if (descriptor.minimum.getType() != descriptor.type || descriptor.maximum.getType() != descriptor.type) {
        return String(u"has a range that is not of its own type");
    }
    // A NaN at either end fails the comparison and is reported as an empty range. A NaN default
    // fails the check after it in the same way.
    const bool ordered = descriptor.type == PropertyType::INT
                             ? descriptor.minimum.asInt() <= descriptor.maximum.asInt()
                             : descriptor.minimum.asFloat() <= descriptor.maximum.asFloat();
    if (!ordered) {
        return String(u"has an empty range");
    }
    const bool defaultInside = descriptor.type == PropertyType::INT
                                   ? descriptor.minimum.asInt() <= descriptor.defaultValue.asInt() &&
                                         descriptor.defaultValue.asInt() <= descriptor.maximum.asInt()
                                   : descriptor.minimum.asFloat() <= descriptor.defaultValue.asFloat() &&
                                         descriptor.defaultValue.asFloat() <= descriptor.maximum.asFloat();
    if (!defaultInside) {
        return String(u"has a default outside its range");
    }
    return NONE;
}

} // namespace

// The pointer is used after the lock is released. It stays valid for core entries; for an extra
// one it ends with removeExtraDescriptors.
const PropertyDescriptor* PropertyDescriptor::get(const i32 id) {
    Registry& index = registry();
    ReadLockGuard guard(index.lock);
    return index.find(id);
}

u32 PropertyDescriptor::descriptorsHash() {
    Registry& index = registry();
    ReadLockGuard guard(index.lock);
    return Detail::hashDescriptors(index.all());
}

// Without a key of its own a property is named by id, as in "#345".
String getConfKey(const PropertyDescriptor& descriptor) {
    return descriptor.key.isEmpty() ? String(u"#") + String::fromInt(descriptor.id) : descriptor.key;
}

String getPropertyExrName(const PropertyDescriptor& descriptor) {
    // Keys are distinct and never start with '#', and "#<id>" names differ by id: the names are distinct too.
    return String(u"vantor.") + getConfKey(descriptor);
}

Optional<String> findDescriptorProblem(const PropertyDescriptor& descriptor) {
    const auto problem = [&](const String& text) {
        return Optional<String>(String(u"Property ") + String::fromInt(descriptor.id) + u" " + text + u".");
    };
    const String& key = descriptor.key;
    // These are the characters the line parser gives a meaning: blanks at the ends are trimmed,
    // '=' ends the key, a leading '#' starts a comment or an id, and a newline ends the line. A
    // refused leading '#' also keeps keys apart from the names made of ids.
    if (key.trim().size() != key.size() || key.contains(u"=") || key.startsWith(u"#") || key.contains(u"\n")) {
        return problem(u"has a key that cannot stand in a settings line");
    }
    // Such a property holds no value, so a default, a range or value names would have nothing to
    // apply to. The checks below assume a real type.
    if (descriptor.type == PropertyType::NONE) {
        const bool empty = descriptor.defaultValue.isEmpty() && descriptor.minimum.isEmpty() &&
                           descriptor.maximum.isEmpty() && !descriptor.serializer;
        return empty ? NONE : problem(u"names a scene reference but has a value");
    }
    if (descriptor.defaultValue.getType() != descriptor.type) {
        return problem(String(u"has a default of type ") + getPropertyTypeName(descriptor.defaultValue.getType()) +
                       u" instead of " + getPropertyTypeName(descriptor.type));
    }
    if (const Optional<String> range = findRangeProblem(descriptor)) {
        return problem(*range);
    }
    if (descriptor.serializer && descriptor.type != PropertyType::INT) {
        return problem(u"has names for its values but is no Int");
    }
    return NONE;
}

void PropertyRegistry::addExtraDescriptors(const Stack<PropertyDescriptor>& descriptors) {
    Registry& index = registry();
    // Held for writing from the checks to the last insert, so no other thread can add the same id
    // or key in between.
    WriteLockGuard guard(index.lock);
    std::map<i32, bool> ids;
    std::map<String, bool> keys;
    // The first pass only checks, and insertion waits for the second, so a bad descriptor throws
    // with the index unchanged. The two local maps catch duplicates within the list itself, which
    // the index cannot know of yet.
    for (const PropertyDescriptor& descriptor : descriptors) {
        if (const Optional<String> problem = findDescriptorProblem(descriptor)) {
            throw Exception(*problem);
        }
        const String key = getConfKey(descriptor);
        if (index.find(descriptor.id) || !ids.emplace(descriptor.id, true).second) {
            throw Exception(String(u"Property ") + String::fromInt(descriptor.id) + u" is defined twice.");
        }
        if (index.findKey(key) || !keys.emplace(key, true).second) {
            throw Exception(String(u"The property key ") + key.quoted() + u" is used twice.");
        }
    }
    for (const PropertyDescriptor& descriptor : descriptors) {
        index.insert(descriptor);
        index.extraIds.push(descriptor.id);
    }
}

// Pointers to the erased descriptors end here. The id list is cleared as well, so a second call
// does nothing instead of erasing ids that are gone.
void PropertyRegistry::removeExtraDescriptors() {
    Registry& index = registry();
    WriteLockGuard guard(index.lock);
    for (const i32 id : index.extraIds) {
        index.erase(id);
    }
    index.extraIds.clear();
}

Stack<i32> PropertyRegistry::getIds() {
    Registry& index = registry();
    ReadLockGuard guard(index.lock);
    Stack<i32> ids;
    for (const PropertyDescriptor* descriptor : index.all()) {
        ids.push(descriptor->id);
    }
    return ids;
}

// Looks for the key as written first and then for an id: "#345" finds property 345 even if that is
// normally written with a key. Returns null when neither fits.
const PropertyDescriptor* PropertyRegistry::findByConfKey(const String& key) {
    Registry& index = registry();
    ReadLockGuard guard(index.lock);
    if (const PropertyDescriptor* found = index.findKey(key)) {
        return found;
    }
    // "#<id>" names every entry, also one that has a key.
    if (key.startsWith(u"#")) {
        const String digits = key.substring(1);
        // Signs and surrounding blanks are refused before the conversion, so "#+5" and "# 5" name
        // nothing.
        const bool decimal =
            !digits.isEmpty() && digits.trim().size() == digits.size() && digits[0] != u'+' && digits[0] != u'-';
        // The upper limit is tested on the 64-bit number, as the narrowing below could otherwise
        // turn a huge id into an existing one.
        if (const Optional<i64> id = decimal ? digits.toInt() : NONE; id && *id <= INT32_MAX) {
            return index.find(i32(*id));
        }
    }
    return nullptr;
}

namespace Detail {

// The result depends on the order of the descriptors, so callers have to pass them in a fixed one.
u32 hashDescriptors(const Stack<const PropertyDescriptor*>& descriptors) {
    u64 hash = 0xcbf29ce484222325ull;
    const auto add = [&](const String& text) {
        for (const char16_t unit : text.units()) {
            // Multiplying after each character makes its position count, so "ab" and "ba" take
            // different paths.
            hash = (hash ^ unit) * 0x100000001b3ull;
        }
        hash = (hash ^ 0xffff) * 0x100000001b3ull; // field end, so that "ab","c" differs from "a","bc"
    };
    for (const PropertyDescriptor* descriptor : descriptors) {
        add(String::fromInt(descriptor->id));
        add(String::fromInt(i32(descriptor->type)));
        add(descriptor->key);
        add(getConfSerialization(descriptor->defaultValue));
        add(getConfSerialization(descriptor->minimum));
        add(getConfSerialization(descriptor->maximum));
        add(String::fromInt(descriptor->flags));
        // A missing serializer still adds an empty field, so each descriptor contributes eight
        // fields. Only the names enter the hash, not the numbers behind them.
        add(descriptor->serializer ? String::join(descriptor->serializer->getNames(), u"\n") : String());
    }
    // Folds the upper half into the lower one, so all 64 bits affect the 32-bit result.
    return u32(hash ^ (hash >> 32));
}

} // namespace Detail

} // namespace Tulmar::Vantor

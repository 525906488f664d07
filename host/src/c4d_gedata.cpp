/*
 * Implements GeData's typed getters over its std::variant value_, together with two wrapper
 * alternatives. CustomValue pairs a type id with custom data compared through IsEqual, and
 * ContainerValue holds a BaseContainer behind a unique_ptr that is deep-copied on copy. GetType
 * maps the held alternative to its DA_ constant with an Overload visitor. Each getter returns the
 * stored value when the alternative matches and a default-constructed one otherwise, except that
 * Int32 and Float convert into each other.
 */
#include "c4d_gedata.h"

#include "c4d_basecontainer.h"

#include "ge_math.h"

namespace {

// Overload merges several lambdas into one visitor; the deduction guide lets Overload{...} take
// its types from the lambdas.
template <typename... F> struct Overload : F... { using F::operator()...; };
template <typename... F> Overload(F...) -> Overload<F...>;

// For example GetVector on a value holding a String gives Vector().
template <typename T, typename V> T getOr(const V& value) {
    const T* v = std::get_if<T>(&value);
    return v ? *v : T();
}

} // namespace

bool host::CustomValue::operator==(const CustomValue& o) const {
    if (type_ != o.type_)
        return false;
    // Two empty values compare equal; one empty and one filled do not.
    if (!data_ || !o.data_)
        return !data_ && !o.data_;
    return data_->IsEqual(*o.data_);
}

host::ContainerValue::ContainerValue(const BaseContainer& bc)
    : bc_(std::make_unique<BaseContainer>(bc)) {}
// Copies duplicate the container, so two GeData values never share one; moves only pass the
// pointer on.
host::ContainerValue::ContainerValue(const ContainerValue& o)
    : bc_(std::make_unique<BaseContainer>(*o.bc_)) {}
host::ContainerValue& host::ContainerValue::operator=(const ContainerValue& o) {
    if (this != &o)
        bc_ = std::make_unique<BaseContainer>(*o.bc_);
    return *this;
}
host::ContainerValue::ContainerValue(ContainerValue&&) noexcept = default;
host::ContainerValue& host::ContainerValue::operator=(ContainerValue&&) noexcept = default;
host::ContainerValue::~ContainerValue() = default;

bool host::ContainerValue::operator==(const ContainerValue& o) const {
    return *bc_ == *o.bc_;
}

Int32 GeData::GetType() const {
    return std::visit(Overload{[](std::monostate) { return Int32(DA_NIL); },
                               [](Int32) { return Int32(DA_LONG); },
                               [](Float) { return Int32(DA_REAL); },
                               [](const Vector&) { return Int32(DA_VECTOR); },
                               [](const Matrix&) { return Int32(DA_MATRIX); },
                               [](const String&) { return Int32(DA_STRING); },
                               [](const Filename&) { return Int32(DA_FILENAME); },
                               [](const BaseTime&) { return Int32(DA_TIME); },
                               [](const BaseLink&) { return Int32(DA_ALIASLINK); },
                               [](const host::CustomValue& c) { return c.GetType(); },
                               [](const host::ContainerValue&) { return Int32(DA_CONTAINER); }},
                      value_);
}

Int32 GeData::GetInt32() const {
    if (const Int32* v = std::get_if<Int32>(&value_))
        return *v;
    // A stored Float is converted rather than read as 0, so a Float set for an integer parameter
    // still reads back.
    if (const Float* v = std::get_if<Float>(&value_))
        return SAFEINT32(*v);
    return 0;
}

Float GeData::GetFloat() const {
    if (const Float* v = std::get_if<Float>(&value_))
        return *v;
    // A stored Int32 is widened, so 3 reads as 3.0.
    if (const Int32* v = std::get_if<Int32>(&value_))
        return *v;
    return 0.0;
}

Vector GeData::GetVector() const {
    return getOr<Vector>(value_);
}

Matrix GeData::GetMatrix() const {
    return getOr<Matrix>(value_);
}

String GeData::GetString() const {
    return getOr<String>(value_);
}

Filename GeData::GetFilename() const {
    return getOr<Filename>(value_);
}

BaseTime GeData::GetTime() const {
    return getOr<BaseTime>(value_);
}

BaseContainer GeData::GetContainer() const {
    const host::ContainerValue* c = std::get_if<host::ContainerValue>(&value_);
    return c ? c->Get() : BaseContainer();
}

BaseList2D* GeData::GetLink(const BaseDocument* doc, Int32 instanceOf) const {
    const BaseLink* link = GetBaseLink();
    // Null when no link is stored.
    return link ? link->GetLink(doc, instanceOf) : nullptr;
}

CustomDataType* GeData::GetCustomDataType(Int32 type) const {
    const host::CustomValue* c = std::get_if<host::CustomValue>(&value_);
    // Null when the stored data carries a different type id, so the pointer a caller gets always
    // matches the type it asked for.
    return c && c->GetType() == type ? c->Get() : nullptr;
}

/*
 * Publishes a small calculator interface and calls it the way a host would: by function id, with a
 * list of typed arguments. CalcFp describes its functions in its constructor, and Invoke passes
 * the id and arguments to its _dispatch_fn, which reads them by position and loads the result. The
 * tests cover results, short or absent argument lists, unknown ids, the different forms of Invoke,
 * the stored descriptions, and a mixin interface that takes its identity from a separate
 * descriptor.
 */
#include "maxsdk/FunctionPublishing.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

const Interface_ID kCalcId(0x1a2b3c4d, 0x5e6f7a8b);

// These ids link the descriptions made in the constructor to the cases in _dispatch_fn, so both
// must use the same one for a function.
enum : FunctionID { fnAdd = 10, fnGreet = 11, fnHalf = 12, fnIsPositive = 13, fnNothing = 14 };

/// A static interface as a plug-in publishes one: its own descriptor, typed functions by id.
class CalcFp : public FPStaticInterface {
public:
    CalcFp()
        : FPStaticInterface(kCalcId, L"CalcFp", 2289, nullptr, FP_STATIC_METHODS) {
        // The reference is kept because this function has two parameters; AddParam returns the
        // parameter, not the function, so calls for a second one cannot be chained.
        FPFunctionDef& add = AppendFunction(fnAdd, L"add", 100, TYPE_INT);
        add.AddParam(L"a", 101, TYPE_INT);
        // The range is part of the description of b: -5 to 5, each bound held as a typed value.
        add.AddParam(L"b", 102, TYPE_INT).SetRange(intValue(-5), intValue(5));
        AppendFunction(fnGreet, L"greet", 103, TYPE_STRING).AddParam(L"name", 104, TYPE_STRING);
        AppendFunction(fnHalf, L"half", 105, TYPE_DOUBLE).AddParam(L"x", 106, TYPE_FLOAT);
        AppendFunction(fnIsPositive, L"isPositive", 107, TYPE_BOOL).AddParam(L"x", 108, TYPE_INT64);
        AppendFunction(fnNothing, L"nothing", 109, TYPE_VOID);
    }

    // Static, so the constructor can use it for the range bounds without relying on the object's
    // state.
    static FPValue intValue(const int i) {
        FPValue v;
        v.Load(TYPE_INT, i);
        return v;
    }

    // Arguments are read by position with no count check; the array raises when one is missing.
    // The time is not used.
    FPStatus _dispatch_fn(const FunctionID fid, TimeValue, FPValue& result, FPParams* p) override {
        switch (fid) {
        case fnAdd:
            result.Load(TYPE_INT, p->params[0].i + p->params[1].i);
            return FPS_OK;
        case fnGreet: {
            const std::wstring text = L"hello " + std::wstring(p->params[0].s);
            // text is a local string, which works because the value takes its own copy of the
            // characters.
            result.Load(TYPE_STRING, text.c_str());
            return FPS_OK;
        }
        case fnHalf:
            result.Load(TYPE_DOUBLE, double(p->params[0].f) / 2.0);
            return FPS_OK;
        case fnIsPositive:
            result.Load(TYPE_BOOL, p->params[0].i64 > 0 ? TRUE : FALSE);
            return FPS_OK;
        case fnNothing:
            // Loads nothing, so the result stays as the caller passed it.
            ++nothingCalls;
            return FPS_OK;
        default:
            return FPS_NO_SUCH_FUNCTION;
        }
    }

    int nothingCalls = 0;
};

// Runs each loader on a new value and appends the values in the loaders' order, which is the order
// of the function's parameters.
FPParams paramsOf(const std::vector<std::function<void(FPValue&)>>& loaders) {
    FPParams params;
    for (const auto& load : loaders) {
        FPValue v;
        load(v);
        params.params.append(v);
    }
    return params;
}

TEST(FunctionPublishing, DispatchesTypedArgumentsByFunctionId) {
    CalcFp calc;
    struct Case {
        FunctionID fid;
        FPParams params;
        std::function<void(const FPValue&)> check;
    };
    // Expected results by hand: 40 + 2 is 42, and 3.0 halved is 1.5. The argument 1 << 40 is
    // positive as a 64-bit number, though its low 32 bits alone would be 0 and give FALSE.
    const std::vector<Case> cases = {
        {fnAdd, paramsOf({[](FPValue& v) { v.Load(TYPE_INT, 40); }, [](FPValue& v) { v.Load(TYPE_INT, 2); }}),
         [](const FPValue& r) {
             EXPECT_EQ(TYPE_INT, r.type);
             EXPECT_EQ(42, r.i);
         }},
        {fnGreet, paramsOf({[](FPValue& v) { v.Load(TYPE_STRING, L"max"); }}),
         [](const FPValue& r) {
             EXPECT_EQ(TYPE_STRING, r.type);
             EXPECT_STREQ(L"hello max", r.s);
         }},
        {fnHalf, paramsOf({[](FPValue& v) { v.Load(TYPE_FLOAT, 3.0); }}),
         [](const FPValue& r) {
             EXPECT_EQ(TYPE_DOUBLE, r.type);
             EXPECT_DOUBLE_EQ(1.5, r.dbl);
         }},
        {fnIsPositive, paramsOf({[](FPValue& v) { v.Load(TYPE_INT64, std::int64_t(1) << 40); }}),
         [](const FPValue& r) {
             EXPECT_EQ(TYPE_BOOL, r.type);
             EXPECT_EQ(TRUE, r.i);
         }},
    };
    // Copied because the table is const while Invoke takes a pointer to modifiable parameters.
    for (Case c : cases) {
        SCOPED_TRACE(c.fid);
        FPValue result;
        EXPECT_EQ(FPS_OK, calc.Invoke(c.fid, 0, result, &c.params));
        c.check(result);
    }
}

TEST(FunctionPublishing, ShortArgumentListRaisesTheArrayRangeException) {
    CalcFp calc;
    FPParams oneArgument = paramsOf({[](FPValue& v) { v.Load(TYPE_INT, 1); }});
    FPValue result;
    try {
        // The add case reads params[0] and then params[1], and the second read raises out through
        // Invoke.
        calc.Invoke(fnAdd, 0, result, &oneArgument);
        FAIL() << "a call with too few arguments must raise";
    } catch (const MaxSDK::Util::OutOfRangeException& e) {
        EXPECT_EQ(L"Argument index out of bounds, passed into a MaxSDK::Array::operator[]", e.GetMessage());
    }
    // No argument list at all is an empty one, not a crash.
    EXPECT_THROW(calc.Invoke(fnGreet, result), MaxSDK::Util::OutOfRangeException);
}

TEST(FunctionPublishing, UnknownFunctionIdAnswersNoSuchFunction) {
    CalcFp calc;
    FPValue result;
    EXPECT_EQ(FPS_NO_SUCH_FUNCTION, calc.Invoke(999, result));
    // The form without a result also reports the status, whose numeric value for an unknown
    // function is -1.
    EXPECT_EQ(-1, calc.Invoke(999));

    // An interface that does not dispatch at all answers the same for every id.
    struct Silent : FPStaticInterface {
    } silent;
    // Silent does not override _dispatch_fn, so the base class gives the answer even for an id
    // that CalcFp publishes.
    EXPECT_EQ(FPS_NO_SUCH_FUNCTION, silent.Invoke(fnAdd));
}

TEST(FunctionPublishing, VoidFunctionRunsThroughEveryInvokeForm) {
    CalcFp calc;
    FPValue result;
    FPParams none;
    EXPECT_EQ(FPS_OK, calc.Invoke(fnNothing));
    EXPECT_EQ(FPS_OK, calc.Invoke(fnNothing, result));
    // 160 is the time of the call, which this interface ignores.
    EXPECT_EQ(FPS_OK, calc.Invoke(fnNothing, 160, &none));
    EXPECT_EQ(FPS_OK, calc.Invoke(fnNothing, 160, result, &none));
    // One count for each of the four forms above, so none of them skips the function or runs it
    // twice.
    EXPECT_EQ(4, calc.nothingCalls);
    EXPECT_EQ(TYPE_VOID, result.type);
}

TEST(FunctionPublishing, DescriptorDescribesFunctionsAndArguments) {
    CalcFp calc;
    EXPECT_EQ(kCalcId, calc.GetID());
    // A static interface is its own descriptor, so the functions are read from the same object.
    EXPECT_EQ(&calc, calc.GetDesc());
    EXPECT_EQ(L"CalcFp", calc.internal_name.str());
    EXPECT_EQ(2289, calc.description);
    EXPECT_EQ(FP_STATIC_METHODS, calc.flags);
    // The five functions are kept in the order they were appended, which makes fnAdd the first.
    ASSERT_EQ(5, calc.functions.Count());
    EXPECT_EQ(fnAdd, calc.functions[0]->ID);

    FPFunctionDef* add = calc.GetFnDef(fnAdd);
    ASSERT_NE(nullptr, add);
    EXPECT_EQ(L"add", add->internal_name.str());
    EXPECT_EQ(TYPE_INT, add->result_type);
    ASSERT_EQ(2, add->params.Count());
    EXPECT_EQ(L"a", add->params[0]->internal_name.str());
    EXPECT_FALSE(add->params[0]->HasRange());
    EXPECT_TRUE(add->params[1]->HasRange());
    EXPECT_EQ(-5, add->params[1]->range_low.i);
    EXPECT_EQ(5, add->params[1]->range_high.i);
    EXPECT_EQ(nullptr, calc.GetFnDef(999));

    // Like class interfaces, functions are found without regard to case but by the full name; a
    // cut or null name gives FP_NO_FUNCTION.
    EXPECT_EQ(fnIsPositive, calc.FindFn(L"ISPOSITIVE"));
    EXPECT_EQ(FP_NO_FUNCTION, calc.FindFn(L"isPositiv"));
    EXPECT_EQ(FP_NO_FUNCTION, calc.FindFn(nullptr));
}

TEST(FunctionPublishing, PublishingAnIdTwiceIsRefused) {
    CalcFp calc;
    // The refusal must come before anything is stored: the count stays at five and the id still
    // leads to the first definition.
    EXPECT_THROW(calc.AppendFunction(fnAdd, L"addAgain", 0, TYPE_INT), MaxSDK::Util::OutOfRangeException);
    EXPECT_EQ(5, calc.functions.Count());
    EXPECT_EQ(L"add", calc.GetFnDef(fnAdd)->internal_name.str());
}

TEST(FunctionPublishing, MixinInterfaceTakesItsIdentityFromItsDescriptor) {
    // Static because a member function of a local struct cannot use the automatic variables of the
    // function around it.
    static FPInterfaceDesc mixinDesc(Interface_ID(0x05784ade, 0x6ace5785), L"ScatterFpInterface", 25016, nullptr,
                                     FP_MIXIN);
    struct Carrier : FPMixinInterface {
        FPInterfaceDesc* GetDesc() override { return &mixinDesc; }
    } carrier;
    EXPECT_EQ(Interface_ID(0x05784ade, 0x6ace5785), carrier.GetID());
    // The interface answers for its own id with itself and with null for a different one.
    EXPECT_EQ(&carrier, carrier.GetInterface(Interface_ID(0x05784ade, 0x6ace5785)));
    EXPECT_EQ(nullptr, carrier.GetInterface(kCalcId));

    struct Undescribed : FPMixinInterface {
        FPInterfaceDesc* GetDesc() override { return nullptr; }
    } undescribed;
    // Without a descriptor the id falls back to a default one, so GetID has to check for null
    // first.
    EXPECT_EQ(Interface_ID(), undescribed.GetID());
}

} // namespace

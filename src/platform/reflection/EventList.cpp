/*
 * Reads a list of method calls from content and runs it later. Read resolves the target, finds the
 * method on its registered type and converts the JSON argument to the kind the method declares;
 * Add then keeps a handle, a method name and the argument. Invoke starts from those again: it
 * looks up the type and method and checks the argument afresh for each call, since the target may
 * have gone in the meantime and Add itself checks nothing. Problems found by Read go to the
 * reader, those found by Invoke to the log.
 */
#include "platform/reflection/EventList.h"

#include "platform/base/Log.h"
#include "platform/content/ContentError.h"
#include "platform/loop/Engine.h"
#include "platform/reflection/TypeRegistry.h"

namespace platform {
namespace {

Object* PickObjectItself(SceneObject& object) { return &object; }

}  // namespace

// Keeps a handle rather than a pointer, so that Invoke can tell when the target is gone.
void EventList::Add(Object& target, std::string method, MethodArgument argument) {
    calls_.push_back(Call{Handle<Object>(target), std::move(method), std::move(argument)});
}

void EventList::Invoke() const {
    // A call may change the list's owner: run over a copy.
    const std::vector<Call> calls = calls_;
    for (const Call& call : calls) {
        Object* target = call.target.Get();
        if (!target) {
            Log::Warning("Event call " + call.method + " skipped: its target is missing or destroyed");
            continue;
        }
        const TypeInfo* type = TypeRegistry::FindFor(*target);
        void* self = type ? type->Cast(*target) : nullptr;
        // The lookup gets self by address and may change it, so the method must be invoked on self
        // as FindMethod leaves it, not on target.
        const MethodInfo* method = type ? type->FindMethod(call.method, &self) : nullptr;
        if (!method) {
            Log::Error("Event call skipped: " + target->ToString() + " has no method '" + call.method + "'");
            continue;
        }
        if (std::string why = method->CheckArgument(call.argument); !why.empty()) {
            Log::Error("Event call skipped: " + target->ToString() + "." + why);
            continue;
        }
        // Runs inside Contain so that a failing call does not end the loop; the name pointer stays
        // valid because it belongs to the local copy.
        Engine::Contain(target, call.method.c_str(), [&] { method->Invoke(self, call.argument); });
    }
}

void FieldCodec<EventList>::Read(const JsonView& value, EventList& out, ContentReader& reader) {
    if (!value.IsArray()) reader.FailKind(value, "an array of calls");
    out.Clear();
    for (std::size_t i = 0; i < value.size(); ++i) {
        ContentReader::Scope element(reader, i);
        const JsonView call = value[i];
        if (!call.IsObject()) reader.FailKind(call, "a call {\"target\": ..., \"method\": ...}");
        for (const std::string& key : call.Keys()) {
            if (key != "target" && key != "method" && key != "argument") {
                ContentReader::Scope scope(reader, key);
                reader.Fail("unknown key '" + key + "' in a call");
            }
        }
        Object* target = nullptr;
        {
            ContentReader::Scope scope(reader, "target");
            // A null target is an error here, whereas a reference that resolves to no object
            // passes and is dropped below.
            if (call.Get("target").IsNull()) reader.Fail("a call needs a target");
            target = reader.ResolveReference(call.Get("target"), &PickObjectItself, "Object");
        }
        const JsonView methodName = call.Get("method");
        // Checked before the skip for an unresolved target, so a method name of the wrong kind is
        // reported even when the target is missing.
        if (!methodName.IsString()) {
            ContentReader::Scope scope(reader, "method");
            reader.FailKind(methodName, "a method name");
        }
        if (!target) continue;  // a broken asset, reported on its own
        const TypeInfo* type = TypeRegistry::FindFor(*target);
        const MethodInfo* method = type ? type->FindMethod(methodName.AsString()) : nullptr;
        if (!method) {
            ContentReader::Scope scope(reader, "method");
            reader.Fail("unknown method '" + methodName.AsString() + "' on " +
                        (type ? type->name() : target->TypeName()));
        }

        MethodArgument argument;
        const JsonView arg = call.Get("argument");
        ContentReader::Scope scope(reader, "argument");
        switch (method->argumentKind()) {
            case MethodArgument::Kind::None:
                if (call.Has("argument")) reader.Fail(method->name() + " takes no argument");
                break;
            case MethodArgument::Kind::Bool:
                if (!arg.IsBool()) reader.FailKind(arg, "a boolean");
                argument = MethodArgument::FromBool(arg.AsBool());
                break;
            case MethodArgument::Kind::Int:
                // An enum parameter travels as an Int, but goes through ReadEnum so that a value
                // name is accepted as well as a number.
                if (TypeRegistry::FindEnum(method->argumentType())) {
                    argument = MethodArgument::FromInt(
                        reader.ReadEnum(method->argumentType(), arg, method->argumentTypeName()));
                } else {
                    std::int64_t v = 0;
                    // A string fails on its kind; a number that does not convert to int64 fails
                    // with its text.
                    if (!arg.IsNumber()) reader.FailKind(arg, "an integer");
                    if (!arg.TryInt64(v)) reader.Fail("expected an integer, got " + arg.Dump());
                    argument = MethodArgument::FromInt(v);
                    // Within the parameter's type: 4294967297 would reach an int as 1.
                    if (std::string why = method->CheckArgument(argument); !why.empty()) reader.Fail(why);
                }
                break;
            case MethodArgument::Kind::Float:
                if (!arg.IsNumber()) reader.FailKind(arg, "a number");
                argument = MethodArgument::FromFloat(arg.AsDouble());
                if (std::string why = method->CheckArgument(argument); !why.empty()) reader.Fail(why);
                break;
            case MethodArgument::Kind::String:
                if (!arg.IsString()) reader.FailKind(arg, "a string");
                argument = MethodArgument::FromString(arg.AsString());
                break;
            case MethodArgument::Kind::Object: {
                Object* object = reader.ResolveReference(arg, &PickObjectItself, method->argumentTypeName());
                // A plain {"ref": id} to an object stands for its first component that fits.
                argument = MethodArgument::FromObject(object);
                // Components are tried only when the scene object itself does not fit, so a method
                // that takes the scene object gets it. With components A, B and C of which B and C
                // fit, B is passed; with none fitting, the scene object stays and the check below
                // reports it. A null object skips the search.
                if (auto* so = dynamic_cast<SceneObject*>(object); so && !method->CheckArgument(argument).empty()) {
                    for (const auto& c : so->components()) {
                        MethodArgument candidate = MethodArgument::FromObject(c.get());
                        if (method->CheckArgument(candidate).empty()) {
                            argument = candidate;
                            break;
                        }
                    }
                }
                if (std::string why = method->CheckArgument(argument); !why.empty()) reader.Fail(why);
                break;
            }
        }
        out.Add(*target, method->name(), std::move(argument));
    }
}

}  // namespace platform

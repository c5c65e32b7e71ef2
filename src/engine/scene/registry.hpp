// The component registry: every subsystem registers its component types, and the fields a template
// may set and a copy carries over, by name, through an explicit call at start (no static
// initialisers), e.g. engine::ui::register_components(engine::scene::registry()).
//
//   reg.add<image>("image").inherit<graphic>().field("sprite", &image::sprite)
//      .field("type", &image::type, {{"simple", image_type::simple}, {"sliced", image_type::sliced}});
//
// A field's type needs a field_traits<M> specialisation (parse from template text, copy). Those for
// numbers, bool, strings, glm vectors and handles are here; a subsystem adds its own (sprites,
// fonts, colours) next to the type. Copying an object creates each component default-constructed
// and copies the registered fields only: whatever is not registered (state the component builds
// for itself, callbacks) starts fresh in the copy, so no callback of the original can fire from it.
#pragma once
#include "engine/scene/handle.hpp"
#include "engine/scene/component.hpp"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace pugi {
class xml_node;
}

namespace engine::scene {

class object;

namespace detail {
// The text in double quotes, for error messages.
std::string quote(std::string_view text);
std::string parse_number(std::string_view text, double& value);
std::string parse_floats(std::string_view text, float* values, int count);
} // namespace detail

// Originals to copies, while a subtree is copied: handles to an original inside the copied subtree
// are pointed at its copy; handles to anything outside stay as they are.
class remap_table {
public:
    void add(const entity& original, entity& copy) { m_map[&original] = &copy; }
    entity* find(const entity* original) const
    {
        auto it = m_map.find(original);
        return it == m_map.end() ? nullptr : it->second;
    }

private:
    std::unordered_map<const entity*, entity*> m_map;
};

// Reading one template: handle fields name objects by path from the template's root, which
// exists only once the whole tree is built, so they are resolved afterwards.
class field_context {
public:
    using fixup = std::function<std::string(object& root)>; // returns an error, empty when fine
    struct pending {
        int line;
        fixup run;
    };
    // The line of the template being read, given to the fixups deferred from now on.
    int line = 0;
    void defer(fixup f) { m_fixups.push_back({line, std::move(f)}); }
    std::vector<pending> take_fixups() { return std::exchange(m_fixups, {}); }

private:
    std::vector<pending> m_fixups;
};

template <class T>
struct field_traits; // static std::string parse(std::string_view, T&, field_context&);
                     // static void copy(T& to, const T& from, const remap_table&);

class component_registry;

// What a component's reader of child elements (an animator's clips) reports into.
class element_reader {
public:
    virtual ~element_reader() = default;
    virtual void error(const pugi::xml_node& at, std::string message) = 0;
    virtual int line_of(const pugi::xml_node& at) const = 0;
    virtual field_context& fields() = 0;
    virtual component_registry& types() = 0;
};

struct field_info {
    std::string name;
    // Empty for a field that a copy carries but a template cannot set (see type_builder::copied).
    std::function<std::string(component&, std::string_view, field_context&)> parse;
    std::function<void(component& to, const component& from, const remap_table&)> copy;
};

struct type_info {
    std::string name;
    std::type_index cpp_type = typeid(void);
    std::function<std::unique_ptr<component>()> make; // empty: cannot be made by name or copied
    std::vector<field_info> fields;
    bool registered = false; // false for a type met only through add_component<T>
    bool is_behaviour = false;
    // Reads the child elements of the component's template element; empty: it may have none.
    std::function<void(component&, const pugi::xml_node& element, element_reader&)> read_children;

    const field_info* field(std::string_view field_name) const;
};

class component_registry;

template <class T>
class type_builder {
public:
    type_builder(type_info& info, component_registry& owner) : m_info(info), m_registry(owner) {}

    template <class M, class C>
    requires std::is_base_of_v<C, T> type_builder& field(std::string name, M C::*member)
    {
        m_info.fields.push_back(field_info{std::move(name),
                                           [member](component& c, std::string_view text, field_context& context) {
                                               return field_traits<M>::parse(text, static_cast<T&>(c).*member, context);
                                           },
                                           [member](component& to, const component& from, const remap_table& remap) {
                                               field_traits<M>::copy(static_cast<T&>(to).*member,
                                                                     static_cast<const T&>(from).*member, remap);
                                           }});
        return *this;
    }

    // A field that takes one of a fixed set of names (enumerations).
    template <class M, class C>
    requires std::is_base_of_v<C, T> type_builder& field(std::string name, M C::*member,
                                                         std::vector<std::pair<std::string, M>> names)
    {
        m_info.fields.push_back(
            field_info{std::move(name),
                       [member, names](component& c, std::string_view text, field_context&) -> std::string {
                           for (const auto& [n, v] : names) {
                               if (n == text) {
                                   static_cast<T&>(c).*member = v;
                                   return {};
                               }
                           }
                           std::string allowed;
                           for (const auto& [n, v] : names) allowed += (allowed.empty() ? "" : ", ") + n;
                           return detail::quote(text) + " is not one of: " + allowed;
                       },
                       [member](component& to, const component& from, const remap_table&) {
                           static_cast<T&>(to).*member = static_cast<const T&>(from).*member;
                       }});
        return *this;
    }

    // A field that copies carry over but templates do not set (data read by read_children).
    template <class M, class C>
    requires std::is_base_of_v<C, T> type_builder& copied(std::string name, M C::*member)
    {
        m_info.fields.push_back(
            field_info{std::move(name), {}, [member](component& to, const component& from, const remap_table&) {
                           static_cast<T&>(to).*member = static_cast<const T&>(from).*member;
                       }});
        return *this;
    }

    template <class F>
    type_builder& children(F read)
    {
        m_info.read_children = [read](component& c, const pugi::xml_node& element, element_reader& reader) {
            read(static_cast<T&>(c), element, reader);
        };
        return *this;
    }

    // Takes over the fields of a base type registered before.
    template <class B>
    requires std::is_base_of_v<B, T> type_builder& inherit();

private:
    type_info& m_info;
    component_registry& m_registry;
};

class component_registry {
public:
    // Registers T under `name`; registering a name or a type twice throws std::logic_error.
    template <class T>
    requires std::is_base_of_v<component, T> type_builder<T> add(std::string name)
    {
        type_info& info = entry(typeid(T), maker<T>(), std::is_base_of_v<behaviour, T>);
        claim(info, std::move(name));
        return type_builder<T>(info, *this);
    }

    const type_info* find(std::string_view name) const;
    // The description of T: its registration, or an unnamed one made on first use.
    template <class T>
    const type_info& type_of()
    {
        return entry(typeid(T), maker<T>(), std::is_base_of_v<behaviour, T>);
    }
    const type_info* find(std::type_index type) const;
    std::vector<const type_info*> registered_types() const;

    // Properties an animation clip can drive on an object: `width` numbers per key, and a setter
    // that applies them (the scene registers position, rotation, scale and active; the UI its
    // colours and group alpha). Registering a name twice replaces the setter.
    struct animated_property {
        int width = 1;
        std::function<void(object&, const float* values)> set;
    };
    void add_animated_property(std::string name, int width, std::function<void(object&, const float*)> set);
    const animated_property* find_animated_property(std::string_view name) const;

private:
    template <class T>
    static std::function<std::unique_ptr<component>()> maker()
    {
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            return [] { return std::unique_ptr<component>(new T()); };
        else
            return {};
    }
    type_info& entry(std::type_index type, std::function<std::unique_ptr<component>()> make, bool is_behaviour);
    void claim(type_info& info, std::string name);

    std::unordered_map<std::type_index, std::unique_ptr<type_info>> m_types;
    std::unordered_map<std::string, type_info*> m_by_name;
    // Looked up by string_view without making a string: animators look up every track each frame.
    struct name_hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    std::unordered_map<std::string, animated_property, name_hash, std::equal_to<>> m_properties;
};

// The registry of the process; the host registers every subsystem's types into it at start.
component_registry& registry();
// Registers the scene's own types (animator) and animated properties; a second call does nothing.
void register_components(component_registry& reg);

template <class T>
template <class B>
requires std::is_base_of_v<B, T> type_builder<T>
&type_builder<T>::inherit()
{
    const type_info* base = m_registry.find(typeid(B));
    if (!base || !base->registered) throw std::logic_error("inherit: base type is not registered: " + m_info.name);
    for (const field_info& f : base->fields) {
        // The base's functions cast to B; a T is a B, so they apply unchanged.
        m_info.fields.push_back(f);
    }
    return *this;
}

// ---- field traits of the common value types -------------------------------------------------

template <class T>
struct plain_copy {
    static void copy(T& to, const T& from, const remap_table&) { to = from; }
};

template <>
struct field_traits<bool> : plain_copy<bool> {
    static std::string parse(std::string_view text, bool& value, field_context&);
};
template <>
struct field_traits<int> : plain_copy<int> {
    static std::string parse(std::string_view text, int& value, field_context&);
};
template <>
struct field_traits<float> : plain_copy<float> {
    static std::string parse(std::string_view text, float& value, field_context&);
};
template <>
struct field_traits<std::string> : plain_copy<std::string> {
    static std::string parse(std::string_view text, std::string& value, field_context&)
    {
        value = text;
        return {};
    }
};
template <glm::length_t N>
struct field_traits<glm::vec<N, float, glm::defaultp>> : plain_copy<glm::vec<N, float, glm::defaultp>> {
    static std::string parse(std::string_view text, glm::vec<N, float, glm::defaultp>& value, field_context&)
    {
        return detail::parse_floats(text, &value[0], N);
    }
};
// Four numbers, or a colour as "#rrggbb" / "#rrggbbaa" (each channel to 0..1).
template <>
struct field_traits<glm::vec4> : plain_copy<glm::vec4> {
    static std::string parse(std::string_view text, glm::vec4& value, field_context&);
};

// Handles to objects: a path from the template's root ("Window/Close", "." for the root itself,
// "" for none). Handles to components: the same path; the first component of that type there.
std::string resolve_object_path(object& root, std::string_view path, object*& found);

template <class T>
struct field_traits<handle<T>> {
    static std::string parse(std::string_view text, handle<T>& value, field_context& context);
    static void copy(handle<T>& to, const handle<T>& from, const remap_table& remap)
    {
        T* target = from.get();
        entity* copied = target ? remap.find(target) : nullptr;
        to = copied ? handle<T>(static_cast<T*>(copied)) : from;
    }
};

template <class T>
struct field_traits<std::vector<handle<T>>> {
    static std::string parse(std::string_view text, std::vector<handle<T>>& value, field_context& context);
    static void copy(std::vector<handle<T>>& to, const std::vector<handle<T>>& from, const remap_table& remap)
    {
        to.resize(from.size());
        for (std::size_t i = 0; i < from.size(); ++i) field_traits<handle<T>>::copy(to[i], from[i], remap);
    }
};

} // namespace engine::scene

// The handle field traits need the object; it comes last so either header can be included first.
#include "engine/scene/object.hpp"

// Reading templates and the scene file: XML elements to objects, components and fields, with
// every error collected against its file and line.
#include "engine/scene/template_reader.hpp"

#include "engine/res/resources.hpp"

#include <pugixml.hpp>

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

namespace engine::scene {

namespace {

// Builds live objects in a world from XML text and ends in one of two ways: the finished tree is
// woken, or template_error is thrown and the tree destroyed. The public functions run a
// tree_reader inside an open build, look at its error list, and then close the build with the new
// tops or with none. Within the reader, with_file parses one text and makes it the current file,
// the element readers recurse over it, and resolve sets the handles once a root is complete. An
// include goes through with_file again, so the current file and its pending fixups nest like the
// templates do.
struct source_file {
    std::string name; // as errors show it: "ui/settings.xml"
    std::string text;
    // Ascending offsets of the first character of each line; line_at needs this order for its
    // binary search.
    std::vector<std::size_t> line_starts;

    source_file(std::string file_name, std::string contents) : name(std::move(file_name)), text(std::move(contents))
    {
        // The first line starts at 0 even in an empty text, so the list always has an entry.
        line_starts.push_back(0);
        for (std::size_t i = 0; i < text.size(); ++i)
            if (text[i] == '\n') line_starts.push_back(i + 1);
    }
    int line_at(std::ptrdiff_t offset) const
    {
        if (offset < 0) return 0;
        auto it = std::upper_bound(line_starts.begin(), line_starts.end(), static_cast<std::size_t>(offset));
        return static_cast<int>(it - line_starts.begin());
    }
};

bool blank(std::string_view text)
{
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// One reader serves a whole reading, nested includes too, so errors from different files land in a
// single list. Components that read their own children get it as their element_reader.
class tree_reader final : public element_reader {
public:
    tree_reader(world& w, component_registry& types) : m_world(w), m_types(types) {}

    // A non-empty list means the reading failed, even when a tree was built; the public functions
    // test it before they wake anything.
    std::vector<std::string> errors;

    void error(const pugi::xml_node& at, std::string message) override { error_at(line_of(at), std::move(message)); }
    int line_of(const pugi::xml_node& at) const override { return m_file ? m_file->line_at(at.offset_debug()) : 0; }
    // Valid only while with_file runs its callback; outside that there is no context to return.
    field_context& fields() override { return *m_fields; }
    component_registry& types() override { return m_types; }

    void error_at(int line, std::string message)
    {
        errors.push_back((m_file ? m_file->name : std::string("?")) + ":" + std::to_string(line) + ": " + message);
    }

    // Parses a file and hands its document element to `read`; false when the XML is malformed.
    template <class F>
    bool with_file(std::string file_name, std::string text, F&& read)
    {
        // The text and the fixups live in this call. m_file and m_fields point at them just until
        // the old pointers are put back at the end.
        source_file file(std::move(file_name), std::move(text));
        pugi::xml_document doc;
        const pugi::xml_parse_result parsed = doc.load_buffer(file.text.data(), file.text.size());
        // An include arrives here while the outer file is half read. Putting these back lets the
        // rest of that file report under its own name and collect its own fixups.
        source_file* outer_file = m_file;
        field_context* outer_fields = m_fields;
        field_context fields;
        m_file = &file;
        m_fields = &fields;
        bool fine = true;
        if (!parsed) {
            // m_file is already set at this point, so the message carries the name of the
            // malformed file and not that of the one including it.
            error_at(file.line_at(parsed.offset), std::string("malformed XML: ") + parsed.description());
            fine = false;
        } else {
            drop_repeated_attributes(doc);
            read(doc.document_element());
        }
        m_file = outer_file;
        m_fields = outer_fields;
        return fine;
    }

    // XML allows an attribute once per element, but pugixml keeps repeats; a second value would
    // be read over the first one's pending handle fixups. Repeats are errors and dropped.
    void drop_repeated_attributes(pugi::xml_document& doc)
    {
        struct walker : pugi::xml_tree_walker {
            tree_reader& reader;
            explicit walker(tree_reader& r) : reader(r) {}
            bool for_each(pugi::xml_node& node) override
            {
                for (pugi::xml_attribute a = node.first_attribute(); a;) {
                    // Taken before the comparison, because a may be removed below and could not be
                    // stepped from afterwards.
                    const pugi::xml_attribute next = a.next_attribute();
                    // Compares with earlier attributes only, so the first one stays. With x="1"
                    // x="2" x="3" the second and third are each reported and removed.
                    for (pugi::xml_attribute b = node.first_attribute(); b != a; b = b.next_attribute()) {
                        if (std::string_view(a.name()) != b.name()) continue;
                        // Appended: GCC 12 warns falsely about `"<" + std::string(...)` here at -O3.
                        std::string message = "<";
                        message.append(node.name()).append("> has the attribute ").append(detail::quote(a.name()));
                        reader.error(node, message.append(" twice"));
                        node.remove_attribute(a);
                        // The inner loop ends by reaching a, which has just been removed, so it
                        // has to be left here.
                        break;
                    }
                    a = next;
                }
                // Returning false would end the traversal, and repeats in later elements would go
                // unnoticed.
                return true;
            }
        } repeats(*this);
        doc.traverse(repeats);
    }

    // A template file: one <object>; its handle fields resolved against that object.
    object* read_template_file(std::string file_name, std::string text, object* parent)
    {
        // Stays null when the XML is malformed or the root has another tag; in both cases an error
        // has been recorded.
        object* top = nullptr;
        with_file(std::move(file_name), std::move(text), [&](const pugi::xml_node& root) {
            if (std::string_view(root.name()) != "object") {
                error(root, "a template holds one <object>, not <" + std::string(root.name()) + ">");
                return;
            }
            top = read_object(root, parent);
            // Runs while this file's fixups are current. Templates included inside it have
            // resolved theirs by now, against their own roots.
            resolve(*top);
            // pugixml accepts several top-level elements, so extra ones must be looked for. The
            // first tree is still read, which lets its errors be reported too.
            if (root.next_sibling()) error(root.next_sibling(), "a template holds only one <object>");
        });
        return top;
    }

    // Adds the roots to `made` in file order; read_scene wakes them from that list, or destroys
    // them from it after errors.
    void read_scene_file(std::string file_name, std::string text, std::vector<object*>& made)
    {
        with_file(std::move(file_name), std::move(text), [&](const pugi::xml_node& root) {
            if (std::string_view(root.name()) != "scene") {
                error(root, "the scene file holds <scene>, not <" + std::string(root.name()) + ">");
                return;
            }
            if (root.first_attribute()) error(root, "<scene> has no attributes");
            for_children(root, [&](const pugi::xml_node& child) {
                const std::string_view tag = child.name();
                object* o = nullptr;
                if (tag == "object")
                    o = read_object(child, nullptr);
                else if (tag == "include")
                    o = read_include(child, nullptr);
                else
                    error(child, "unknown element <" + std::string(tag) + "> in <scene>");
                // Null means a bad include or an unknown tag, already reported, so the remaining
                // children are still read.
                if (!o) return;
                resolve(*o); // each root's handles are paths from that root
                made.push_back(o);
            });
        });
    }

private:
    // Visits child elements in document order. Text other than whitespace is an error on the
    // parent's line; other kinds of node are passed over.
    template <class F>
    void for_children(const pugi::xml_node& node, F&& visit)
    {
        for (const pugi::xml_node& child : node.children()) {
            if (child.type() == pugi::node_element)
                visit(child);
            else if ((child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) && !blank(child.value()))
                error(node, "unexpected text in <" + std::string(node.name()) + ">");
        }
    }

    // Runs after the tree is built because a handle may name something further down the file. The
    // XML node is not at hand here, so errors use the line kept with the fixup.
    void resolve(object& root)
    {
        for (auto& f : m_fields->take_fixups())
            if (std::string message = f.run(root); !message.empty()) error_at(f.line, message);
    }

    // position: "x y" or "x y z"; rotation: "x y z" in degrees; scale: "s" (uniform) or "x y z".
    bool parse_vec3(const pugi::xml_node& node, const pugi::xml_attribute& a, glm::vec3& value, int short_count)
    {
        const std::string_view text = a.value();
        float v[3] = {0, 0, 0};
        // Three numbers are tried first, then the short form. With a short_count of 2 "4 5"
        // becomes (4, 5, 0); with 1 "2" becomes (2, 2, 2); with 3 there is no short form. On
        // failure the error is recorded and `value` keeps what the caller put in it.
        if (detail::parse_floats(text, v, 3).empty()) {
            value = {v[0], v[1], v[2]};
            return true;
        }
        if (short_count < 3 && detail::parse_floats(text, v, short_count).empty()) {
            value = short_count == 1 ? glm::vec3(v[0]) : glm::vec3(v[0], v[1], 0.0f);
            return true;
        }
        error(node, std::string(a.name()) + ": " + detail::quote(text) + " is not " +
                        (short_count < 3 ? std::to_string(short_count) + " or 3 numbers" : std::string("3 numbers")));
        return false;
    }

    // Creates the object before checking its attributes, so a bad one does not stop the reading
    // and its children still have a parent. The result is never null; failure shows only in the
    // error list.
    object* read_object(const pugi::xml_node& node, object* parent)
    {
        // A missing attribute reads as an empty string in pugixml, so the object is made without a
        // name and the error follows on the next line.
        std::string name = node.attribute("name").value();
        if (!node.attribute("name")) error(node, "<object> needs a name");
        object& o = m_world.create(std::move(name), parent);
        for (const pugi::xml_attribute& a : node.attributes()) {
            const std::string_view key = a.name();
            if (key == "name") continue;
            if (key == "active") {
                bool active = true;
                // The parser wants a context to write to; this one is thrown away, apart from the
                // file's own fixups.
                field_context unused;
                if (std::string m = field_traits<bool>::parse(a.value(), active, unused); !m.empty())
                    error(node, "active: " + m);
                o.set_active(active);
            } else if (key == "position") {
                glm::vec3 p(0.0f);
                if (parse_vec3(node, a, p, 2)) o.set_local_position(p);
            } else if (key == "rotation") {
                glm::vec3 degrees(0.0f);
                // glm builds the quaternion from pitch, yaw and roll in radians, so "0 90 0" is a
                // quarter turn about y.
                if (parse_vec3(node, a, degrees, 3)) o.set_local_rotation(glm::quat(glm::radians(degrees)));
            } else if (key == "scale") {
                glm::vec3 s(1.0f);
                if (parse_vec3(node, a, s, 1)) o.set_local_scale(s);
            } else {
                error(node,
                      "<object> has no attribute " + detail::quote(key) + " (name, active, position, rotation, scale)");
            }
        }
        // A tag other than object or include is taken as a component type, so read_component is
        // also where unknown tags are reported.
        for_children(node, [&](const pugi::xml_node& child) {
            const std::string_view tag = child.name();
            if (tag == "object")
                read_object(child, &o);
            else if (tag == "include")
                read_include(child, &o);
            else
                read_component(child, o);
        });
        return &o;
    }

    // Builds another template under `parent` and returns its top, or null once an error is
    // recorded. The caller goes on with the next element either way.
    object* read_include(const pugi::xml_node& node, object* parent)
    {
        const std::string path = node.attribute("template").value();
        for (const pugi::xml_attribute& a : node.attributes()) {
            const std::string_view key = a.name();
            if (key != "template" && key != "name" && key != "active")
                error(node, "<include> has no attribute " + detail::quote(key) + " (template, name, active)");
        }
        if (path.empty()) {
            error(node, "<include> needs a template");
            return nullptr;
        }
        if (!res::is_valid_path(path)) {
            error(node, detail::quote(path) + " is not a resource path");
            return nullptr;
        }
        // m_includes is the chain of includes now open, not a list of those used: the same
        // template may stand twice side by side, but a inside b inside a is refused. The outermost
        // file is not in the chain, so one including itself is read once more before the error.
        if (std::find(m_includes.begin(), m_includes.end(), path) != m_includes.end()) {
            error(node, "template " + detail::quote(path) + " includes itself");
            return nullptr;
        }
        std::string text;
        // A failed read becomes an error on the include's line, so the rest of the file is still
        // checked.
        try {
            text = res::read(path, {".xml"});
        } catch (const std::exception& e) {
            error(node, "no template " + detail::quote(path) + " (" + e.what() + ")");
            return nullptr;
        }
        m_includes.push_back(path);
        object* top = read_template_file(path + ".xml", std::move(text), parent);
        m_includes.pop_back();
        if (!top) return nullptr;
        // Name and active given on the include win over those of the template's root. They are set
        // after the template has resolved its own handles.
        if (pugi::xml_attribute name = node.attribute("name")) top->set_name(name.value());
        if (pugi::xml_attribute active = node.attribute("active")) {
            bool value = true;
            field_context unused;
            if (std::string m = field_traits<bool>::parse(active.value(), value, unused); !m.empty())
                error(node, "active: " + m);
            top->set_active(value);
        }
        return top;
    }

    // An unknown tag, or a type without `make`, skips the element with its children. A bad
    // attribute skips only itself.
    void read_component(const pugi::xml_node& node, object& o)
    {
        const std::string tag = node.name();
        const type_info* type = m_types.find(tag);
        if (!type) {
            error(node, "unknown element <" + tag + ">");
            return;
        }
        if (!type->make) {
            error(node, "<" + tag + "> cannot be made from a template");
            return;
        }
        component& c = o.add_component(*type);
        for (const pugi::xml_attribute& a : node.attributes()) {
            const std::string_view key = a.name();
            // "enabled" belongs to the behaviour and not to its field list, so it is caught before
            // the field lookup. On other components it is looked up like any field.
            if (key == "enabled" && type->is_behaviour) {
                bool enabled = true;
                field_context unused;
                if (std::string m = field_traits<bool>::parse(a.value(), enabled, unused); !m.empty())
                    error(node, "enabled: " + m);
                static_cast<behaviour&>(c).set_enabled(enabled);
                continue;
            }
            const field_info* f = type->field(key);
            // A field without a parser cannot be set from XML, so it counts as unknown and is left
            // out of the list in the message.
            if (!f || !f->parse) {
                std::string known;
                for (const field_info& candidate : type->fields)
                    if (candidate.parse) known += (known.empty() ? "" : ", ") + candidate.name;
                if (type->is_behaviour) known += known.empty() ? "enabled" : ", enabled";
                error(node, "<" + tag + "> has no field " + detail::quote(key) +
                                (known.empty() ? std::string(" (it has none)") : " (fields: " + known + ")"));
                continue;
            }
            // Set before parsing, so a handle that is resolved later can still be reported with
            // this line.
            m_fields->line = line_of(node);
            if (std::string m = f->parse(c, a.value(), *m_fields); !m.empty())
                error(node, "<" + tag + "> " + std::string(key) + ": " + m);
        }
        // Such a type takes over its child elements and uses this reader for errors and fields.
        // For the rest a child element is an error.
        if (type->read_children) {
            type->read_children(c, node, *this);
            return;
        }
        for_children(node, [&](const pugi::xml_node& child) {
            error(child, "<" + tag + "> holds no elements; found <" + std::string(child.name()) + ">");
        });
    }

    world& m_world;
    component_registry& m_types;
    // This and m_fields point into the running with_file call and are null outside one.
    source_file* m_file = nullptr;
    field_context* m_fields = nullptr;
    std::vector<std::string> m_includes;
};

// Throws in every case. The summary is put together before the list is moved, since it is made
// from the same strings.
[[noreturn]] void fail(std::vector<std::string> errors)
{
    std::string summary = std::to_string(errors.size()) + (errors.size() == 1 ? " template error" : " template errors");
    for (const std::string& e : errors) summary += "\n" + e;
    throw template_error(std::move(summary), std::move(errors));
}

// Used for the outermost file, where there is no including line to blame, so a failed read throws
// at once as a list of one error.
std::string read_resource(std::string_view path)
{
    try {
        return res::read(path, {".xml"});
    } catch (const std::exception& e) {
        fail({std::string(path) + ".xml: " + e.what()});
    }
}

// Runs `read` inside a build of `w`. When it throws, the build ends and whatever it had added to
// `siblings` (the parent's children or the roots) goes, so the world is left as it was.
template <class F>
void building(world& w, const std::vector<std::unique_ptr<object>>& siblings, F&& read)
{
    // World::create appends to the end of its list, so whatever lies past this count was added by
    // `read`.
    const std::size_t before = siblings.size();
    // Still open when `read` returns normally: the caller must close it, with the tops to wake or
    // with none.
    w.begin_build();
    try {
        read();
    } catch (...) {
        w.end_build({});
        // Goes from the back, because destroy takes the object out of this same list and lower
        // indexes must stay right.
        for (std::size_t i = siblings.size(); i-- > before;) w.destroy(*siblings[i]);
        throw;
    }
}

} // namespace

object& read_template(world& w, std::string_view xml, std::string_view file, object* parent, component_registry& types)
{
    tree_reader reader(w, types);
    object* top = nullptr;
    building(w, parent ? parent->children() : w.roots(),
             [&] { top = reader.read_template_file(std::string(file), std::string(xml), parent); });
    if (!reader.errors.empty() || !top) {
        // Closed without naming the tree, so notify_tree does not run on it before it is
        // destroyed.
        w.end_build({});
        if (top) w.destroy(*top);
        if (reader.errors.empty()) reader.errors.push_back(std::string(file) + ": no object");
        fail(std::move(reader.errors));
    }
    // Wakes the finished tree. Inside an outer build nothing is woken yet, since notify_tree
    // returns while one is open.
    w.end_build({top});
    return *top;
}

object& load_template(world& w, std::string_view path, object* parent, component_registry& types)
{
    const std::string text = read_resource(path);
    return read_template(w, text, std::string(path) + ".xml", parent, types);
}

void read_scene(world& w, std::string_view xml, std::string_view file, component_registry& types)
{
    tree_reader reader(w, types);
    std::vector<object*> made;
    building(w, w.roots(), [&] { reader.read_scene_file(std::string(file), std::string(xml), made); });
    if (!reader.errors.empty()) {
        w.end_build({});
        for (object* o : made) w.destroy(*o);
        fail(std::move(reader.errors));
    }
    // The roots are woken after the last of them exists, so a wake callback can find a root that
    // comes later in the file.
    w.end_build(made);
}

void load_scene(world& w, std::string_view path, component_registry& types)
{
    const std::string text = read_resource(path);
    read_scene(w, text, std::string(path) + ".xml", types);
}

} // namespace engine::scene

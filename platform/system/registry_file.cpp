#include "platform/system/registry.h"

#ifndef Q_OS_WIN

#include "platform/system/names.h"
#include "platform/system/parsed_file.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace velmark {

namespace {

using Value = RegistryKey::Values::value_type;

QJsonObject valueToJson(const Value& value)
{
    const auto& [name, data] = value;
    switch (data.typeId()) {
    case QMetaType::Int:
        return {{"name", name}, {"integer", data.toInt()}};
    case QMetaType::QByteArray:
        return {{"name", name}, {"binary", QString::fromLatin1(data.toByteArray().toHex())}};
    default:
        return {{"name", name}, {"text", data.toString()}};
    }
}

QVariant dataFromJson(const QJsonObject& json)
{
    if (json["text"].isString())
        return json["text"].toString();
    if (json["integer"].isDouble())
        return json["integer"].toInt();
    if (json["binary"].isString())
        return QByteArray::fromHex(json["binary"].toString().toLatin1());
    return {};
}

/// A key with all that is below it. The file of a root holds the root's key as JSON.
struct Node
{
    QString name;
    RegistryKey::Values values;
    QList<Node> keys;

    bool operator==(const Node& other) const
    {
        const auto sameValue = [](const Value& a, const Value& b) {
            return a == b && a.second.typeId() == b.second.typeId();
        };
        return name == other.name && std::ranges::equal(values, other.values, sameValue)
               && std::equal(keys.begin(), keys.end(), other.keys.begin(), other.keys.end());
    }

    static std::optional<Node> parse(const QByteArray& bytes)
    {
        return fromJson(QJsonDocument::fromJson(bytes).object());
    }

    QByteArray toBytes() const { return QJsonDocument(toJson()).toJson(); }

    static std::optional<Node> fromJson(const QJsonObject& json)
    {
        if (!json["name"].isString() || !json["values"].isArray() || !json["keys"].isArray())
            return std::nullopt;
        Node node{json["name"].toString()};
        for (const QJsonValue value : json["values"].toArray()) {
            node.values.append({value["name"].toString(), dataFromJson(value.toObject())});
            if (!value["name"].isString() || !node.values.last().second.isValid())
                return std::nullopt;
        }
        for (const QJsonValue key : json["keys"].toArray()) {
            const std::optional<Node> child = fromJson(key.toObject());
            if (!child)
                return std::nullopt;
            node.keys << *child;
        }
        return node;
    }

    QJsonObject toJson() const
    {
        QJsonArray jsonValues;
        for (const Value& value : values)
            jsonValues << valueToJson(value);
        QJsonArray jsonKeys;
        for (const Node& key : keys)
            jsonKeys << key.toJson();
        return {{"name", name}, {"values", jsonValues}, {"keys", jsonKeys}};
    }
};

QString configurationFolder(RegistryRoot root)
{
    const bool user = root == RegistryRoot::CurrentUser;
    const QString folder = user ? qEnvironmentVariable("XDG_CONFIG_HOME")
                                : qEnvironmentVariable("XDG_CONFIG_DIRS").section(':', 0, 0, QString::SectionSkipEmpty);
    if (!folder.isEmpty())
        return folder;
    return user ? QDir::homePath() + "/.config" : "/etc/xdg";
}

ParsedFile<Node>& fileOf(RegistryRoot root)
{
    static std::optional<ParsedFile<Node>> userFile;
    static std::optional<ParsedFile<Node>> machineFile;

    const bool user = root == RegistryRoot::CurrentUser;
    auto& file = user ? userFile : machineFile;
    const QString path =
        configurationFolder(root) + (user ? "/velmark/current_user.json" : "/velmark/local_machine.json");
    if (!file || file->path() != path)
        file.emplace(path, user ? files::Access::OwnerOnly : files::Access::Default);
    return *file;
}

template <typename NodeType>
NodeType* descend(NodeType& top, const QStringList& path)
{
    NodeType* node = &top;
    for (auto name = path.begin(); node && name != path.end(); ++name)
        node = names::find(node->keys, &Node::name, *name);
    return node;
}

/// A copy, which shares its data; an empty key when there is none.
Node readKey(RegistryRoot root, const QStringList& path)
{
    const Node* node = descend(fileOf(root).read(), path);
    return node ? *node : Node();
}

Node& makeKey(Node& top, const QStringList& path)
{
    Node* node = &top;
    for (const QString& name : path) {
        Node* child = names::find(node->keys, &Node::name, name);
        node = child ? child : &node->keys.emplaceBack(Node{name});
    }
    return *node;
}

} // namespace

QString RegistryKey::problem() const
{
    return fileOf(m_root).problem();
}

bool RegistryKey::exists() const
{
    return descend(fileOf(m_root).read(), m_path) != nullptr;
}

QStringList RegistryKey::subKeyNames() const
{
    const Node node = readKey(m_root, m_path);
    QStringList names;
    for (const Node& key : node.keys)
        names << key.name;
    return names;
}

RegistryKey::Values RegistryKey::values() const
{
    return readKey(m_root, m_path).values;
}

QVariant RegistryKey::value(const QString& name) const
{
    const Values all = values();
    const Value* found = names::find(all, &Value::first, name);
    return found ? found->second : QVariant();
}

void RegistryKey::change(const Values& changes) const
{
    fileOf(m_root).update([&](Node& top) {
        Values& values = makeKey(top, m_path).values;
        for (auto [name, data] : changes) {
            if (!data.isValid()) {
                names::remove(values, &Value::first, name);
                continue;
            }
            if (data.typeId() != QMetaType::Int && data.typeId() != QMetaType::QByteArray)
                data = data.toString();
            if (Value* existing = names::find(values, &Value::first, name))
                existing->second = data;
            else
                values.append({name, data});
        }
    });
}

void RegistryKey::remove() const
{
    fileOf(m_root).update([&](Node& top) {
        if (m_path.isEmpty())
            top = {};
        else if (Node* parent = descend(top, m_path.first(m_path.size() - 1)))
            names::remove(parent->keys, &Node::name, m_path.last());
    });
}

} // namespace velmark

#endif

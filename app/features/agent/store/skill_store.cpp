/*
 * Loads the skills from the bundled resources and the user's folder, keeps them in memory and
 * answers lookups from that list. A load reads the system skills, then the user's through
 * readSkillFile, and merges the two by name. Saving and deleting change the disk first and then
 * load again, so the list follows what is stored. The switches live apart from the skills in
 * m_overrides and are applied when a skill is asked for, so switching one needs no reload.
 */
#include "features/agent/store/skill_store.h"

#include "logging/log_manager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <exception>
#include <optional>

namespace tavrolo::agent {

using agent_core::AgentSkillSource;
using agent_core::parseSkillMarkdown;

namespace {

const QString skillFileName = QStringLiteral("SKILL.md");

QString systemSkillPath(const QString &name)
{
    // The ":/" prefix addresses the Qt resources compiled into the program; "multi-metric" gives
    // ":/tavrolo/agent_skills/multi-metric/SKILL.md".
    return QStringLiteral(":/tavrolo/agent_skills/") + name + QLatin1Char('/') + skillFileName;
}

// Each skill fails on its own: one that cannot be opened or parsed is logged and left out, and the
// rest still load.
std::vector<AgentSkill> readSystemSkills()
{
    std::vector<AgentSkill> skills;
    for (const QString &name : systemSkillNames()) {
        const QString path = systemSkillPath(name);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            logging::getLogger().error(QStringLiteral("Failed to read bundled skill ") + path,
                                       file.errorString());
            continue;
        }
        const auto parsed =
            parseSkillMarkdown(QString::fromUtf8(file.readAll()), AgentSkillSource::system, name);
        if (!parsed.skill) {
            logging::getLogger().warning(QStringLiteral("Skipping bundled skill ") + name
                                         + QStringLiteral(": ") + parsed.error.value_or(QString()));
            continue;
        }
        skills.push_back(*parsed.skill);
    }
    return skills;
}

// Closes its descriptor when it goes out of scope, which covers every early return of
// readSkillFile. A copy would close the same number twice, so it is only initialised in place.
struct FileDescriptor
{
    int fd = -1;

    ~FileDescriptor()
    {
        // A failed open leaves -1 here, which must not be closed.
        if (fd >= 0)
            ::close(fd);
    }
};

// What reading a skill folder's SKILL.md gave: its text, why it was refused, or neither when
// the folder holds none.
struct SkillFileRead
{
    std::optional<QString> text;
    std::optional<SkillRefusal> refusal;
};

SkillFileRead refusedRead(SkillRefusal why)
{
    return {std::nullopt, why};
}

// <folder>/SKILL.md inside `root`. The folder and the file are opened without following a
// link (so nothing outside "agent_skills" is read, even when a link is put there after the
// listing), the file only when it is a regular one within the size limit, and its bytes only
// as UTF-8 text; nothing is read beyond the limit.
SkillFileRead readSkillFile(const QString &root, const QString &folder)
{
    FileDescriptor directory{::open(QFile::encodeName(QDir(root).filePath(folder)).constData(),
                                    O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)};
    // With O_DIRECTORY and O_NOFOLLOW together, a link may be reported as ELOOP or as ENOTDIR, so
    // both count as a link.
    if (directory.fd < 0)
        return refusedRead(errno == ELOOP || errno == ENOTDIR ? SkillRefusal::folderIsLink
                                                              : SkillRefusal::unreadable);
    // Non-blocking: a named pipe in the place of the file must not hold the start-up.
    FileDescriptor file{::openat(
        directory.fd, "SKILL.md", O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (file.fd < 0) {
        // A folder without SKILL.md is no refusal: the result holds neither text nor reason, and
        // readUserSkills passes over it silently.
        if (errno == ENOENT)
            return {};
        return refusedRead(errno == ELOOP ? SkillRefusal::fileIsLink : SkillRefusal::unreadable);
    }

    struct stat info
    {};

    // The open descriptor is asked, not the path, so the file that is checked is the very file
    // that is read below.
    if (::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode))
        return refusedRead(SkillRefusal::notRegularFile);
    // The limit itself is allowed: 1048576 bytes pass, 1048577 are refused.
    if (info.st_size > maxSkillFileBytes)
        return refusedRead(SkillRefusal::tooLarge);
    QByteArray bytes(static_cast<qsizetype>(info.st_size), Qt::Uninitialized);
    qsizetype got = 0;
    // One read may deliver fewer bytes than asked for, so the loop goes on until the buffer is
    // full. The buffer keeps the size found above, so a file that grows meanwhile is not read
    // further.
    while (got < bytes.size()) {
        const ssize_t n =
            ::read(file.fd, bytes.data() + got, static_cast<std::size_t>(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    // Drops the uninitialised tail when the file ended sooner than its size said.
    bytes.truncate(got);
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder(bytes);
    // Control characters below 0x20 other than line feed, carriage return and tab mark the file as
    // not text; a zero byte is valid UTF-8 and is caught only here.
    const bool control = std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.unicode() < 0x20 && c != u'\n' && c != u'\r' && c != u'\t';
    });
    // The decoder knows of an error only after the conversion to QString above has run.
    if (decoder.hasError() || control)
        return refusedRead(SkillRefusal::notText);
    return {std::move(text), std::nullopt};
}

// By exact name: a later skill takes the place of an earlier one of the same name.
void mergeByName(std::vector<AgentSkill> &into, const std::vector<AgentSkill> &later)
{
    // Merging b and c into the list a, b gives a, the later b, c: a replaced skill keeps its
    // position and a new one goes to the end. Since the search covers skills added in this loop
    // too, two user skills of one name also leave only the last one read.
    for (const AgentSkill &skill : later) {
        const auto same = std::find_if(into.begin(), into.end(), [&skill](const AgentSkill &held) {
            return held.name == skill.name;
        });
        if (same != into.end())
            *same = skill;
        else
            into.push_back(skill);
    }
}

} // namespace

QString skillRefusalText(SkillRefusal refusal)
{
    switch (refusal) {
    case SkillRefusal::folderIsLink:
        return QStringLiteral(
            "the skill folder is a link; only folders inside agent_skills are read");
    case SkillRefusal::fileIsLink:
        return QStringLiteral("SKILL.md is a link; only files inside agent_skills are read");
    case SkillRefusal::notRegularFile:
        return QStringLiteral("SKILL.md is not a regular file");
    case SkillRefusal::tooLarge:
        return QStringLiteral("SKILL.md is larger than 1 MiB, the most a skill may be");
    case SkillRefusal::notText:
        return QStringLiteral("SKILL.md is damaged: it is not UTF-8 text");
    case SkillRefusal::unreadable:
        // Leaves the switch for the general text below, which also serves a value outside the
        // enumerators.
        break;
    }
    return QStringLiteral("the skill cannot be opened");
}

QString sanitizeSkillName(const QString &name)
{
    static const QRegularExpression outside(QStringLiteral("[^a-z0-9]+"));
    // Lower-casing comes first, as capitals would otherwise turn into "-". " My Skill!! v2 "
    // becomes "my-skill-v2", and letters outside a-z count as separators, so "Größe" becomes
    // "gr-e".
    QString sanitised = name.trimmed().toLower().replace(outside, QStringLiteral("-"));
    while (sanitised.startsWith(QLatin1Char('-')))
        sanitised.remove(0, 1);
    while (sanitised.endsWith(QLatin1Char('-')))
        sanitised.chop(1);
    return sanitised;
}

const std::vector<QString> &systemSkillNames()
{
    // Each name is also the resource folder that systemSkillPath builds its path from, so a name
    // here and its folder must change together.
    static const std::vector<QString> names{QStringLiteral("fitness-progression"),
                                            QStringLiteral("longitudinal-trends"),
                                            QStringLiteral("multi-metric"),
                                            QStringLiteral("session-analysis"),
                                            QStringLiteral("sleep-analysis"),
                                            QStringLiteral("daily-activity-analysis")};
    return names;
}

SkillStore::SkillStore(Dependencies dependencies)
    : m_dependencies(std::move(dependencies))
{}

void SkillStore::load(const std::optional<std::map<QString, bool>> &overrides)
{
    // Without overrides the present switches stay, which the reloads after saving and deleting
    // rely on.
    if (overrides)
        m_overrides = *overrides;
    try {
        // The new list is built aside and moved in only when complete, so an exception cannot
        // leave a half-merged one; the handler then empties the list.
        std::vector<AgentSkill> skills = readSystemSkills();
        mergeByName(skills, readUserSkills());
        m_skills = std::move(skills);
        m_loaded = true;
    } catch (const std::exception &error) {
        logging::getLogger().error(QStringLiteral("SkillStore load failed"),
                                   QString::fromUtf8(error.what()));
        m_skills.clear();
    }
}

std::vector<AgentSkill> SkillStore::readUserSkills()
{
    // Cleared before the early return, so refusals of an earlier load do not outlast the folder.
    m_refused.clear();
    const QDir folder(userSkillsDirectory());
    if (!folder.exists())
        return {};
    std::vector<AgentSkill> skills;
    // Links to folders are listed too, to be refused by name.
    const QFileInfoList entries =
        folder.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::NoSort);
    for (const QFileInfo &entry : entries) {
        const SkillFileRead read = readSkillFile(folder.path(), entry.fileName());
        if (read.refusal) {
            logging::getLogger().warning(QStringLiteral("Skipping user skill ") + entry.fileName()
                                         + QStringLiteral(": ") + skillRefusalText(*read.refusal));
            m_refused.push_back({entry.fileName(), *read.refusal});
            continue;
        }
        if (!read.text)
            continue;
        const auto parsed =
            parseSkillMarkdown(*read.text, AgentSkillSource::user, entry.fileName());
        // A file that was read but does not parse is only logged; m_refused records just the
        // refusals of readSkillFile.
        if (!parsed.skill) {
            logging::getLogger().warning(QStringLiteral("Skipping user skill ") + entry.fileName()
                                         + QStringLiteral(": ") + parsed.error.value_or(QString()));
            continue;
        }
        skills.push_back(*parsed.skill);
    }
    return skills;
}

std::vector<AgentSkill> SkillStore::cachedEnabledSkills() const
{
    std::vector<AgentSkill> enabled;
    for (const AgentSkill &skill : m_skills) {
        if (isEnabled(skill.name))
            enabled.push_back(skill);
    }
    return enabled;
}

bool SkillStore::isEnabled(const QString &name) const
{
    // A name without an entry is enabled. The match is exact, capitals included, unlike that of
    // skillByName.
    const auto found = m_overrides.find(name);
    return found == m_overrides.end() || found->second;
}

std::map<QString, bool> SkillStore::setEnabledOverride(const QString &name, bool enabled)
{
    // Enabled is the default, so switching on removes the entry rather than storing true.
    if (enabled)
        m_overrides.erase(name);
    else
        m_overrides[name] = false;
    return m_overrides;
}

std::optional<AgentSkill> SkillStore::skillByName(const QString &name) const
{
    const QString wanted = name.trimmed().toLower();
    // With names that differ only in capitals, the one earlier in the list wins.
    for (const AgentSkill &skill : m_skills) {
        if (skill.name.toLower() == wanted)
            return skill;
    }
    return std::nullopt;
}

std::optional<AgentSkill> SkillStore::enabledSkillByName(const QString &name) const
{
    auto skill = skillByName(name);
    // The switch is looked up under the skill's own spelling, not the caller's: "Sleep-Analysis"
    // finds "sleep-analysis", and only that exact name matches its switch.
    if (skill && !isEnabled(skill->name))
        return std::nullopt;
    return skill;
}

std::optional<AgentSkill> SkillStore::saveUserSkill(const QString &instructions,
                                                    const QString &description,
                                                    const QString &name,
                                                    const std::optional<QString> &version,
                                                    const std::optional<QString> &whenToUse)
{
    const QString sanitised = sanitizeSkillName(name);
    // An empty name would write SKILL.md straight into "agent_skills", where no skill is read.
    if (sanitised.isEmpty()) {
        logging::getLogger().warning(
            QStringLiteral("saveUserSkill refused a name without letters or digits"));
        return std::nullopt;
    }
    const QDir root(userSkillsDirectory());
    const QString folder = root.filePath(sanitised);
    QFile file(QDir(folder).filePath(skillFileName));
    // The order matters: the folder must exist before the file can be opened in it, and opening
    // empties an earlier SKILL.md of the same skill. The sanitised name, not the given one, is
    // written into the file.
    if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(agent_core::serializeSkillMarkdown(
                          instructions, description, sanitised, version, whenToUse)
                          .toUtf8())
               < 0) {
        logging::getLogger().error(QStringLiteral("saveUserSkill failed"), file.errorString());
        return std::nullopt;
    }
    // Closing flushes the buffered text, which the reload on the next line reads back from disk.
    file.close();
    load();
    // Returns the skill as the reload found it, so the caller gets nothing when the list holds no
    // skill of this name.
    return skillByName(sanitised);
}

bool SkillStore::deleteUserSkill(const QString &name)
{
    const QString sanitised = sanitizeSkillName(name);
    // An empty name would name "agent_skills" itself, and with it every user skill.
    if (sanitised.isEmpty())
        return false;
    const QDir root(userSkillsDirectory());
    const QFileInfo folder(root.filePath(sanitised));
    // Only a direct child of the skills folder may go. The link test stands beside isDir because
    // isDir follows links: a link whose target is gone is no directory, yet can still be deleted.
    if (folder.absoluteDir() != QDir(root.absolutePath())
        || (!folder.isSymLink() && !folder.isDir()))
        return false;
    // A link is removed as a link: what it points to is not the user skills'.
    const bool deleted = folder.isSymLink() ? QFile::remove(folder.filePath())
                                            : QDir(folder.filePath()).removeRecursively();
    if (!deleted) {
        logging::getLogger().error(QStringLiteral("deleteUserSkill failed"), folder.filePath());
        return false;
    }
    // The switch goes with the skill, so a later skill of this name starts enabled, as does a
    // system skill that the deleted one had replaced and the reload brings back.
    m_overrides.erase(sanitised);
    load();
    return true;
}

QString SkillStore::userSkillsDirectory()
{
    if (!m_userSkillsDirectory) {
        // An unset function is tested for first, since calling it would throw; it counts as an
        // unknown folder, and the documents folder is used instead.
        QString base =
            m_dependencies.applicationFolder ? m_dependencies.applicationFolder() : QString();
        if (base.isEmpty())
            base = m_dependencies.documentsFolder;
        const QString folder = QDir(base).filePath(QStringLiteral("agent_skills"));
        QDir().mkpath(folder);
        // Kept for the life of this instance, so loading, saving and deleting all work in the same
        // folder.
        m_userSkillsDirectory = folder;
    }
    return *m_userSkillsDirectory;
}

} // namespace tavrolo::agent

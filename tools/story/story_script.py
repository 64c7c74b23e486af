"""Reads a chapter script (assets/story/script0N.txt) the way the checkers need it."""


def split_cond(text):
    """'enter tstr in 0.5 s [if sex == "♂"]' -> ('enter tstr in 0.5 s', 'sex == "♂"')."""
    text = text.strip()
    if text.endswith(']') and '[if ' in text:
        head, cond = text.rsplit('[if ', 1)
        return head.strip(), cond[:-1].strip()
    return text, None


def read_script(path, problems):
    """A chapter script as rules [(line, cond, [(action, cond)])], decisions
    {number: [(code, [effects], target or None for next)]} and the decisions'
    kinds {number: 'text' or 'place'}."""
    rules, decisions, kinds = [], {}, {}
    with open(path, encoding='utf-8') as f:
        for n, line in enumerate(f, 1):
            line = line.strip()
            if not line or line.startswith('#'):
                continue
            parts = [p.strip() for p in line.split('|')]
            if parts[0].startswith('decision '):
                number = parts[0].split()[1]
                kinds[number] = parts[1].split()[0]
                options = []
                for opt in parts[2:]:
                    code, rest = opt.split(':', 1)
                    effects, target = rest.rsplit('->', 1)
                    target = target.strip()
                    options.append((code.strip(), [e.strip() for e in effects.split(',')],
                                    None if target == 'next' else int(target)))
                decisions[number] = options
                continue
            head, cond = split_cond(parts[0])
            try:
                number = int(head)
            except ValueError:
                problems.append('%s line %d: cannot read %r' % (path, n, line))
                continue
            acts = [split_cond(a) for a in parts[1].split(';')]
            rules.append((number, cond, acts))
    return rules, decisions, kinds

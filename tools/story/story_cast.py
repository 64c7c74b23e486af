"""What both chapters' checkers share: the cast's short names and each portrait's expressions."""

# key -> short name shown as speaker
CAST = {'rcpn': '若晴', 'ldpl': '顾行舟', 'tstr': '小乐', 'plnr': '白芷',
        'grcr': '王老板', 'artr': '林雾', 'boss': '陆总'}

LABELS = {
    'rcpn': '开心A 开心B 开心C 普通A 普通B 普通C 伤感A 伤感B 伤感C 害羞A 生气A 惊讶A 大图A',
    'ldpl': '开心A 开心B 开心C 普通A 普通B 普通C 伤感A 伤感B 害羞B 生气A 惊讶A 大图A 大图B',
    'tstr': '开心A 开心B 开心C 普通A 伤感A 伤感B 害羞A 害羞B 生气A 惊讶A',
    'plnr': '开心A 开心B 开心D 普通A 普通B 普通C 伤感A 害羞A 害羞C 生气A 惊讶A 大图A 大图B 大图C',
    'grcr': '开心A 普通A',
    'artr': '开心A 开心B 普通A 伤感A 害羞A 害羞B 惊讶A 大图A 大图B',
    'boss': '开心A 普通A',
}
LABELS = {k: set(v.split()) for k, v in LABELS.items()}

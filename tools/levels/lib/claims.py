"""A table the feature and level modules add to, each entry owned by one
module: a name two modules claim is an error naming both."""


class Claims(dict):
    def __init__(self, what):
        super().__init__()
        self.what = what  # e.g. "palette entry", for the error
        self.owners = {}

    def declare(self, entries, owner):
        for name, value in entries.items():
            if name in self.owners:
                raise SystemExit("%s %r is declared by both %s and %s" % (self.what, name, self.owners[name], owner))
            self[name] = value
            self.owners[name] = owner

// The play window library; its handlers come with the play window step.
